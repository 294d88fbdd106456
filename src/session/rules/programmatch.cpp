/*
 * Compares a link with the names a window's program goes by. matchedNames() does the comparing,
 * and matches() and linkedProfile() rest on it, so a change there reaches them both.
 * suggestedLink() goes the other way, from a program to a name that matchedNames() would accept
 * for it.
 */
#include "session/rules/programmatch.h"

#include "session/rules/programlinks.h"

#include <algorithm>

namespace {

constexpr qsizetype CommLength = 15;

bool matchesComm(const QString& link, const QString& comm) {
    if (comm.isEmpty())
        return false;
    if (ProgramLinks::same(link, comm))
        return true;
    // Only a comm of exactly 15 characters may have been cut. The link "longprogramname.exe"
    // matches the comm "longprogramname", but a comm of 14 characters is whole and must equal the
    // link. Programs that share their first 15 characters cannot be told apart here.
    return comm.size() == CommLength && link.size() > CommLength &&
           ProgramLinks::same(link.left(CommLength), comm);
}

} // namespace

namespace ProgramMatch {

bool isWineLoader(const QString& executable) {
    // The prefix alone is not enough: "wine64-preloader" counts by its ending, while "winecfg" is
    // a program of its own.
    return executable.startsWith(QLatin1String("wine"), Qt::CaseInsensitive) &&
           (executable.endsWith(QLatin1String("preloader"), Qt::CaseInsensitive) ||
            executable.compare(QLatin1String("wine"), Qt::CaseInsensitive) == 0 ||
            executable.compare(QLatin1String("wine64"), Qt::CaseInsensitive) == 0 ||
            executable.compare(QLatin1String("wineserver"), Qt::CaseInsensitive) == 0);
}

QList<Name> matchedNames(const QString& link, const ForegroundProgram& program) {
    QList<Name> names;
    if (link.isEmpty())
        return names;
    const auto same = [&link](const QString& name) {
        return !name.isEmpty() && ProgramLinks::same(link, name);
    };
    // Without the loader check, a link named "wine64-preloader" would match by executable every
    // program run through that loader.
    if (!isWineLoader(program.executable) && same(program.executable))
        names.append(Name::Executable);
    if (matchesComm(link, program.comm))
        names.append(Name::Comm);
    if (same(program.windowClass))
        names.append(Name::WindowClass);
    if (same(program.windowInstance))
        names.append(Name::WindowInstance);
    return names;
}

bool matches(const QString& link, const ForegroundProgram& program) {
    return !matchedNames(link, program).isEmpty();
}

std::optional<ProfileRecord> linkedProfile(const QList<ProfileRecord>& profiles,
                                           const ForegroundProgram& program) {
    const auto found =
        std::find_if(profiles.begin(), profiles.end(), [&program](const ProfileRecord& profile) {
            // When several profiles have a matching link, the first in list order wins.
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
    // Reached for a loader too; the result may be empty when comm is, which
    // ProgramLinks::normalized() refuses.
    return program.comm;
}

} // namespace ProgramMatch
