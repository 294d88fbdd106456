// Drives a SettingsStore from its own process:
//   settingsprobe FILE set KEY VALUE
//   settingsprobe FILE get KEY          prints the value, or exits with 3 when the key is absent
//   settingsprobe FILE increment KEY N  N read-modify-writes, each adding 1 to the stored number
//   settingsprobe FILE hold             holds the settings folder's lock, saying "held", until its input ends

#include "session/settingslayout.h"
#include "session/settingslock.h"
#include "session/settingsstore.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int UsageError = 2;
constexpr int Absent = 3;

int usage() {
    std::fputs("usage: settingsprobe FILE (set KEY VALUE | get KEY | increment KEY N | hold)\n", stderr);
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[2] == QLatin1String("hold")) {
        const SettingsLock lock(SettingsLayout::folderOf(args[1]) + QLatin1Char('/') +
                                    SettingsLayout::LockFileName,
                                SettingsStore::PatientLockWait);
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        // The test lets go by closing the probe's input.
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (args.size() < 4)
        return usage();
    SettingsStore store(args[1]);
    const QString& command = args[2];
    const QString& key = args[3];

    if (command == QLatin1String("set") && args.size() == 5) {
        store.set(key, args[4]);
        return 0;
    }
    if (command == QLatin1String("get") && args.size() == 4) {
        const auto value = store.get(key);
        if (!value)
            return Absent;
        const QByteArray utf8 = value->toUtf8();
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
        return 0;
    }
    if (command == QLatin1String("increment") && args.size() == 5) {
        const int times = args[4].toInt();
        for (int i = 0; i < times; ++i) {
            store.update(key, [](const std::optional<QString>& current) {
                return std::optional<QString>(
                    QString::number(current.value_or(QStringLiteral("0")).toInt() + 1));
            });
        }
        return 0;
    }
    return usage();
}
