#pragma once

#include "protocol/defaultconfig.h"

#include <QList>
#include <QObject>

// The connected product's model, as its description gives it: where each button's label sits, the DPI
// levels it comes with and the range of its DPI slider. Until a description is loaded the range is the
// fallback one and there are no buttons or levels.
class ModelLayout : public QObject {
    Q_OBJECT

public:
    explicit ModelLayout(QObject* parent = nullptr);

    const QList<KeyLayout>& keysLayout() const { return m_keysLayout; }
    const QList<DpiLevel>& dpiLevels() const { return m_dpiLevels; }
    const DpiRange& dpiRange() const { return m_dpiRange; }

    void take(const DefaultConfig& description);

signals:
    void changed();

private:
    QList<KeyLayout> m_keysLayout;
    QList<DpiLevel> m_dpiLevels;
    DpiRange m_dpiRange = DpiRange::fallback();
};
