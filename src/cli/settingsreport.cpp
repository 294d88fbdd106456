#include "cli/settingsreport.h"

#include "session/settingsnotice.h"
#include "session/settingsstore.h"

namespace {

std::optional<QString> line(const SettingsNotice& notice) {
    const QString& path = notice.file;
    using Kind = SettingsNotice::Kind;
    switch (notice.kind) {
    case Kind::FileSetAside:
        return QStringLiteral("the settings file %1 could not be read (%2); %3, and the file was kept as %4")
            .arg(path, notice.reason,
                 notice.valuesKept ? QStringLiteral("the settings that could be read were kept")
                                   : QStringLiteral("defaults are used"),
                 notice.keptAs);
    case Kind::FileUnreadable:
        return QStringLiteral("cannot read the settings file %1: %2").arg(path, notice.reason);
    case Kind::TextKeptAside:
        return QStringLiteral(
                   "the stored \"%1\" could not be read (%2); it was kept under \"%3\", and defaults "
                   "are used")
            .arg(notice.key, notice.reason, notice.keptAs);
    case Kind::WriteFailed:
    case Kind::WriteRecovered:
        // Only what is still unwritten when the command ends matters, and unsaved() tells it.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QStringList SettingsReport::notices(const SettingsStore& settings) {
    QStringList lines;
    for (const SettingsNotice& notice : settings.notices()) {
        if (const std::optional<QString> text = line(notice))
            lines << *text;
    }
    return lines;
}

std::optional<QString> SettingsReport::unsaved(const SettingsStore& settings) {
    const std::optional<SettingsStore::Unsaved> unsaved = settings.unsaved();
    if (!unsaved)
        return std::nullopt;
    return QStringLiteral("cannot write the settings file %1: %2").arg(unsaved->file, unsaved->reason);
}
