/*
 * Reduces a list of windows to one item per program, the first window's.
 */
#include "session/foreground/distinctprograms.h"

#include <QSet>

namespace {

QString programKey(const ForegroundProgram& program) {
    // The null separators keep "ab", "c" apart from "a", "bc".
    return QString::number(program.pid) + QChar(0) + program.comm + QChar(0) + program.executable + QChar(0) +
           program.windowClass + QChar(0) + program.windowInstance;
}

} // namespace

QList<ForegroundProgram> distinctPrograms(QList<ForegroundProgram> windows) {
    QList<ForegroundProgram> programs;
    QSet<QString> seen;
    for (ForegroundProgram& program : windows) {
        if (!seen.contains(programKey(program))) {
            // Must precede the move, which may empty the strings the key needs.
            seen.insert(programKey(program));
            programs.append(std::move(program));
        }
    }
    return programs;
}
