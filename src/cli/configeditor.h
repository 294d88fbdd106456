#pragma once

#include "cli/commandfailure.h"
#include "cli/fieldassignment.h"
#include "protocol/connectionkind.h"
#include "protocol/modeldescription.h"
#include "protocol/mouseconfig.h"
#include "session/rules/dpirules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// Applies "config set" assignments, in the order given, through the rules the DPI and performance tabs
// follow, so that the command line writes nothing the screens would not. Fields no screen edits are
// refused rather than written, as the mouse's behaviour for other values is not known.
class ConfigEditor {
public:
    // What the rules need from the session: the model's DPI levels and range, the connection mode.
    struct Context {
        QList<DpiLevel> levels;
        DpiRange range;
        ConnectionKind connection = ConnectionKind::NotRead;
    };

    explicit ConfigEditor(Context context);

    // Every field an assignment may name, in the order the help lists them.
    static QStringList settableFields();

    std::variant<MouseConfig, CommandFailure> apply(MouseConfig config,
                                                    const QList<FieldAssignment>& assignments) const;

private:
    std::variant<MouseConfig, CommandFailure> applyOne(const MouseConfig& config,
                                                       const FieldAssignment& assignment) const;
    std::variant<DpiTabChange, CommandFailure>
    selectLevel(const MouseConfig& config, const FieldAssignment& assignment, int level) const;
    std::variant<MouseConfig, CommandFailure> levelValue(const MouseConfig& config,
                                                         const FieldAssignment& assignment, int level) const;

    Context m_context;
};
