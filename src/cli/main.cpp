#include "cli/commandrunner.h"
#include "cli/deviceenvironment.h"
#include "cli/helptext.h"
#include "cli/invocation.h"
#include "cli/settingsreport.h"
#include "cli/terminaltext.h"
#include "session/applicationidentity.h"
#include "session/settingsstore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void writeTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Messages quote names and paths, which may hold control characters; the terminal shows them escaped.
void complain(const QString& message) {
    writeTo(stderr, QStringLiteral("krv512qx-ctl: %1\n").arg(TerminalText::escaped(message)));
}

int fail(const CommandFailure& failure) {
    complain(failure.message);
    return int(failure.code);
}

// Lets deferred deletions and the last completions run before the objects they touch go.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The configurator's names, so that both programs share one settings file.
    ApplicationIdentity::configurator().apply();
    // The layers' diagnostics are for developers; QT_LOGGING_RULES still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*=false"));

    auto parsed = Invocation::parse(QCoreApplication::arguments().mid(1));
    if (const auto* failure = std::get_if<CommandFailure>(&parsed))
        return fail(*failure);
    const Invocation invocation = std::get<Invocation>(parsed);
    if (invocation.help) {
        writeTo(stdout, HelpText::forWords(invocation.words));
        return int(ExitCode::Done);
    }

    DeviceEnvironment::Options options;
    options.access = DeviceEnvironment::platformAccess(invocation.simulate, invocation.faults);
    options.settingsFile = invocation.settingsFile;
    // The virtual mouse never touches the user's profiles.
    std::unique_ptr<QTemporaryDir> simulationFolder;
    if (invocation.simulate && options.settingsFile.isEmpty()) {
        simulationFolder = std::make_unique<QTemporaryDir>();
        options.settingsFile = simulationFolder->filePath(QStringLiteral("settings"));
    }
    if (invocation.trace)
        options.trace = [](const QString& line) { writeTo(stderr, line + QLatin1Char('\n')); };
    DeviceEnvironment environment(std::move(options));
    // A line that comes while the command runs is flushed at once: a status bar reads it as it comes.
    CommandRunner runner(environment, invocation, [](const QString& line) { writeTo(stdout, line); });
    const CommandResult result = QCoro::waitFor(runner.run());
    settle();
    for (const QString& notice : SettingsReport::notices(environment.settings()))
        complain(notice);
    // A change that did not reach the file is gone at the next start: the command's output would mislead.
    const std::optional<QString> unsaved = SettingsReport::unsaved(environment.settings());
    if (const auto* failure = std::get_if<CommandFailure>(&result)) {
        if (unsaved)
            complain(*unsaved);
        return fail(*failure);
    }
    if (unsaved)
        return fail(CommandFailure::refused(*unsaved));
    writeTo(stdout, std::get<CommandOutput>(result).render(invocation.json));
    return int(ExitCode::Done);
}
