#include "session/rules/programmatch.h"

#include "session/rules/programlinks.h"

#include <algorithm>

namespace {

constexpr qsizetype CommLength = 15;

bool isWineLoader(const QString& executable) {
    return executable.startsWith(QLatin1String("wine"), Qt::CaseInsensitive) &&
           (executable.endsWith(QLatin1String("preloader"), Qt::CaseInsensitive) ||
            executable.compare(QLatin1String("wine"), Qt::CaseInsensitive) == 0 ||
            executable.compare(QLatin1String("wine64"), Qt::CaseInsensitive) == 0 ||
            executable.compare(QLatin1String("wineserver"), Qt::CaseInsensitive) == 0);
}

bool matchesComm(const QString& link, const QString& comm) {
    if (comm.isEmpty())
        return false;
    if (ProgramLinks::same(link, comm))
        return true;
    return comm.size() == CommLength && link.size() > CommLength &&
           ProgramLinks::same(link.left(CommLength), comm);
}

} // namespace

namespace ProgramMatch {

bool matches(const QString& link, const ForegroundProgram& program) {
    if (link.isEmpty())
        return false;
    const bool byExecutable = !program.executable.isEmpty() && !isWineLoader(program.executable) &&
                              ProgramLinks::same(link, program.executable);
    const bool byClass =
        (!program.windowClass.isEmpty() && ProgramLinks::same(link, program.windowClass)) ||
        (!program.windowInstance.isEmpty() && ProgramLinks::same(link, program.windowInstance));
    return byExecutable || byClass || matchesComm(link, program.comm);
}

std::optional<ProfileRecord> linkedProfile(const QList<ProfileRecord>& profiles,
                                           const ForegroundProgram& program) {
    const auto found =
        std::find_if(profiles.begin(), profiles.end(), [&program](const ProfileRecord& profile) {
            return std::any_of(profile.links.begin(), profile.links.end(),
                               [&program](const QString& link) { return matches(link, program); });
        });
    if (found == profiles.end())
        return std::nullopt;
    return *found;
}

QString suggestedLink(const ForegroundProgram& program) {
    if (!program.windowInstance.isEmpty())
        return program.windowInstance;
    if (!program.executable.isEmpty() && !isWineLoader(program.executable))
        return program.executable;
    return program.comm;
}

} // namespace ProgramMatch
