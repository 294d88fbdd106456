/*
 * Serves the link dialog's lines to QML by role and turns a choice's link and window into the
 * catalogue keys of the names that match. setLines passes replaceRows the old and new row counts,
 * whether the two lists are equal, and the assignment as a callback.
 */
#include "ui/detail/profiles/programchoicelistmodel.h"

#include "session/rules/programmatch.h"

namespace {

QString keyOf(ProgramMatch::Name name) {
    switch (name) {
    case ProgramMatch::Name::Executable:
        return QStringLiteral("programNameExecutable");
    case ProgramMatch::Name::Comm:
        return QStringLiteral("programNameComm");
    case ProgramMatch::Name::WindowClass:
        return QStringLiteral("programNameClass");
    case ProgramMatch::Name::WindowInstance:
        return QStringLiteral("programNameInstance");
    }
    return {};
}

// Worked out anew at each read from the link and window stored in the choice, so no list of keys
// has to be kept in step with them.
QStringList matchedKeys(const ProgramChoice& choice) {
    QStringList keys;
    if (choice.window)
        for (const ProgramMatch::Name name : ProgramMatch::matchedNames(choice.link, *choice.window))
            keys.append(keyOf(name));
    return keys;
}

} // namespace

void ProgramChoiceListModel::setLines(const QList<Line>& lines) {
    // The counts and the comparison are taken before the callback assigns m_lines, so they
    // describe the old list against the new one.
    replaceRows(int(m_lines.size()), int(lines.size()), lines == m_lines, [&] { m_lines = lines; });
}

int ProgramChoiceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ProgramChoiceListModel::data(const QModelIndex& index, int role) const {
    // Turns away an index that is invalid, past the last row or below another item, which keeps
    // at() in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Line& line = m_lines.at(index.row());
    switch (role) {
    case LinkRole:
        return line.choice.link;
    case TitleRole:
        return line.title.isEmpty() ? line.choice.link : line.title;
    case PictureRole:
        return line.picture;
    case MatchedRole:
        return matchedKeys(line.choice);
    case TickedRole:
        return line.choice.ticked;
    case HeldByRole:
        return line.choice.heldBy;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProgramChoiceListModel::roleNames() const {
    return {{LinkRole, "link"},       {TitleRole, "title"},   {PictureRole, "picture"},
            {MatchedRole, "matched"}, {TickedRole, "ticked"}, {HeldByRole, "heldBy"}};
}
