#pragma once

#include "session/foreground/foregroundprogram.h"
#include "session/profilerecord.h"

#include <QList>
#include <QString>

#include <optional>

// Which link names the program of a window. A link matches the executable's name, the process's comm (which
// the kernel cuts at 15 characters, so a longer link matches by its first 15), or either part of the
// window's class, case ignored. A Wine loader's executable names every Windows program it runs, so there
// only comm and the class count.
namespace ProgramMatch {

// The names of a program a link can match, in the order they are told.
enum class Name { Executable, Comm, WindowClass, WindowInstance };

// Which of the program's names the link matches; empty when it matches none.
QList<Name> matchedNames(const QString& link, const ForegroundProgram& program);
bool matches(const QString& link, const ForegroundProgram& program);

// Whether the executable is Wine's loader or server, which every Windows program run through Wine shares.
bool isWineLoader(const QString& executable);

// The profile of the list linked to the program; none when no link of the list names it.
std::optional<ProfileRecord> linkedProfile(const QList<ProfileRecord>& profiles,
                                           const ForegroundProgram& program);

// What a link to this program would be called by default in the link dialog: the window's class instance
// where the window has one (Proton's steam_app_N, Wine's game.exe), otherwise the executable, then comm.
QString suggestedLink(const ForegroundProgram& program);

} // namespace ProgramMatch
