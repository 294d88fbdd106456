#include "cli/commandrunner.h"
#include "cli/deviceenvironment.h"
#include "cli/helptext.h"
#include "cli/invocation.h"
#include "cli/sessionrecorder.h"
#include "cli/settingsreport.h"
#include "cli/terminaltext.h"
#include "hid/monotonicclock.h"
#include "recording/recordingreader.h"
#include "session/applicationidentity.h"
#include "session/regularfile.h"
#include "session/settingsstore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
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

std::variant<std::unique_ptr<SessionRecorder>, CommandFailure> openRecording(const Invocation& invocation) {
    const QString& path = invocation.recordFile;
    auto opened =
        SessionRecorder::open({path, invocation.recordKeystrokes, QCoreApplication::applicationVersion()},
                              MonotonicClock::system());
    if (const auto* reason = std::get_if<QString>(&opened))
        return CommandFailure::refused(
            QStringLiteral("cannot write the recording %1: %2").arg(path, *reason));
    if (invocation.recordKeystrokes)
        complain(
            QStringLiteral("warning: the recording %1 holds what your macros type; share it only where you "
                           "would share those keystrokes")
                .arg(path));
    return std::move(std::get<std::unique_ptr<SessionRecorder>>(opened));
}

std::variant<Recording, CommandFailure> readRecording(const QString& path) {
    const auto bytes = RegularFile::read(path, RecordingReader::MaxFileSize);
    if (const auto* reason = std::get_if<QString>(&bytes))
        return CommandFailure::refused(QStringLiteral("cannot read the recording %1: %2").arg(path, *reason));
    auto recording = RecordingReader::read(std::get<QByteArray>(bytes));
    if (const auto* reason = std::get_if<QString>(&recording))
        return CommandFailure::refused(
            QStringLiteral("the recording %1 cannot be replayed: %2").arg(path, *reason));
    return std::get<Recording>(std::move(recording));
}

// Whether both paths name one file there is: a recording written over the one being replayed would be
// lost to a session that may not even match it.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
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

    const bool replay = !invocation.replayFile.isEmpty();
    if (replay && sameFile(invocation.replayFile, invocation.recordFile))
        return fail(CommandFailure::refused(
            QStringLiteral("the recording %1 is the one replayed; record into another file")
                .arg(invocation.recordFile)));
    DeviceEnvironment::Options options;
    std::optional<QString> mismatch;
    if (replay) {
        auto recording = readRecording(invocation.replayFile);
        if (const auto* failure = std::get_if<CommandFailure>(&recording))
            return fail(*failure);
        auto access =
            DeviceEnvironment::replayAccess(RecordedMouse(std::get<Recording>(std::move(recording))));
        QObject::connect(qobject_cast<RecordedHidDevice*>(access->pluggedDevices().first()),
                         &RecordedHidDevice::mismatched,
                         [&mismatch](const QString& text) { mismatch = text; });
        options.access = std::move(access);
    } else {
        options.access = DeviceEnvironment::platformAccess(invocation.simulate, invocation.faults);
        if (!invocation.simulate)
            options.machine = MachineFactsSources::system();
    }
    // Opened before anything reaches the mouse, so that a path it cannot be written to costs nothing.
    std::unique_ptr<SessionRecorder> recorder;
    if (!invocation.recordFile.isEmpty()) {
        auto opened = openRecording(invocation);
        if (const auto* failure = std::get_if<CommandFailure>(&opened))
            return fail(*failure);
        recorder = std::move(std::get<std::unique_ptr<SessionRecorder>>(opened));
        options.recorder = recorder.get();
    }
    options.settingsFile = invocation.settingsFile;
    // Neither the virtual mouse nor a recorded one touches the user's profiles.
    std::unique_ptr<QTemporaryDir> simulationFolder;
    if ((invocation.simulate || replay) && options.settingsFile.isEmpty()) {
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
    if (recorder && !recorder->recordedAny())
        complain(QStringLiteral("the command did not talk to the mouse, so the recording %1 is empty")
                     .arg(invocation.recordFile));
    // What the command did against a recording that went another way tells nothing.
    if (mismatch)
        return fail({ExitCode::ReplayMismatch,
                     QStringLiteral("replay of %1: %2").arg(invocation.replayFile, *mismatch)});
    const std::optional<QString> unrecorded = recorder ? recorder->writeError() : std::nullopt;
    if (unrecorded)
        complain(QStringLiteral("the recording %1 stops short: %2").arg(invocation.recordFile, *unrecorded));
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
    return int(unrecorded ? ExitCode::Refused : std::get<CommandOutput>(result).code);
}
