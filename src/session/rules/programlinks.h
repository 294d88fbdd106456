#pragma once

#include "protocol/failure.h"
#include "session/profilerecord.h"
#include "session/recordref.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The programs a profile is linked to, each by the name of its executable or its window class: the rules
// every link of a product's list keeps, whichever screen or command makes it.
namespace ProgramLinks {

constexpr qsizetype MaxNameLength = 255; // as long as a file name may be

// The name as it is stored (without surrounding spaces), or why it names no program: it is empty, longer
// than MaxNameLength, or holds a control character.
std::variant<QString, Failure> normalized(const QString& name);

// Whether two names name the same program. Case is ignored: a Windows game run through Wine is named by
// its executable in whatever case it was written.
bool same(const QString& a, const QString& b);
// Whether one of the links names the program.
bool holds(const QStringList& links, const QString& program);

// The profile of the list, other than the one given, linked to the program; none when it is free, so that
// one program never brings two profiles of a product.
std::optional<ProfileRecord> holder(const QList<ProfileRecord>& profiles, const RecordRef& except,
                                    const QString& program);

// The refusal of a program that the profile named holds already.
Failure taken(const QString& program, const QString& holderName);

} // namespace ProgramLinks
