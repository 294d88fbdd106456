#pragma once

#include "keys/buttonfunction.h"
#include "keys/translate.h"
#include "protocol/macrorecord.h"
#include "protocol/mousekey.h"

#include <QList>
#include <QString>

// Names button functions read from the mouse the way the screens show them: a macro by its name when the
// list holds it, anything else as the function catalogue and the system key list name it.
class MouseKeyNaming {
public:
    explicit MouseKeyNaming(Translate translate);

    QString name(const ButtonFunction& function, const QList<MacroRecord>& macros) const;

    // The model's buttons with the functions the mouse reports. A blank entry keeps the model's button; a
    // missing one too, so a short reply never loses a button.
    QList<MouseKey> merge(const QList<MouseKey>& modelKeys, const QList<MouseKey>& deviceKeys,
                          const QList<MacroRecord>& macros) const;

private:
    Translate m_translate;
};
