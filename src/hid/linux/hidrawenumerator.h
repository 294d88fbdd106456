#pragma once

#include "hid/linux/hidrawnode.h"

#include <QList>
#include <QObject>

// Where hidraw nodes come from: the system's device manager, or fixtures in tests. Arrivals are told only
// once the node is ready to be opened (its permissions are in place).
class HidrawEnumerator : public QObject {
    Q_OBJECT

public:
    explicit HidrawEnumerator(QObject* parent = nullptr);

    virtual QList<HidrawNode> enumerate() = 0;

signals:
    void nodeAdded(const HidrawNode& node);
    void nodeRemoved(const QString& syspath);
};
