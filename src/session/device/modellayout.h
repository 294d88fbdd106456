#pragma once

#include "protocol/defaultconfig.h"

#include <QList>
#include <QObject>

// The connected product's model, as its description gives it: where each button's label sits, what each
// button does from the factory, the DPI levels it comes with and the range of its DPI slider. Until a
// description is loaded the range is the fallback one and there are no buttons or levels. It stays when the
// mouse goes, so that a button can be restored while it is away, as it can be assigned.
class ModelLayout : public QObject {
    Q_OBJECT

public:
    explicit ModelLayout(QObject* parent = nullptr);

    const QList<KeyLayout>& keysLayout() const { return m_keysLayout; }
    const QList<MouseKey>& factoryKeys() const { return m_factoryKeys; }
    const QList<DpiLevel>& dpiLevels() const { return m_dpiLevels; }
    const DpiRange& dpiRange() const { return m_dpiRange; }

    void take(const DefaultConfig& description);

signals:
    void changed();

private:
    QList<KeyLayout> m_keysLayout;
    QList<MouseKey> m_factoryKeys;
    QList<DpiLevel> m_dpiLevels;
    DpiRange m_dpiRange = DpiRange::fallback();
};
