#pragma once

#include "ui/controls/entrancepose.h"

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QAbstractAnimation;

// The entrance and leave animations of the screens' elements, one instance per element: an entrance
// springs the element from its type's start pose into place, a leave springs it back, and either leaves
// the element's own layout in charge when it ends.
class AnimeManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve entranceEasing READ entranceEasing CONSTANT)
    Q_PROPERTY(QEasingCurve leaveEasing READ leaveEasing CONSTANT)

public:
    explicit AnimeManager(QObject* parent = nullptr);
    ~AnimeManager() override;

    static QEasingCurve entranceEasing();
    static QEasingCurve leaveEasing();

    // Nothing for an element that is not shown. Replaces the element's earlier instance, gives it the
    // start pose and starts the entrance on the next pass of the event loop.
    Q_INVOKABLE void add(QQuickItem* element, const QString& type);
    // Springs the element back to its start pose, then forgets it; left() tells when it is done, at once
    // for an element that is no longer shown.
    Q_INVOKABLE void leave(QQuickItem* element);
    // Drops the instances whose element is gone or hidden and returns the elements of the others.
    Q_INVOKABLE QList<QQuickItem*> availableElements();
    // Springs back every element on show; allLeft() tells when the last has finished (at once when none is
    // shown), and no later than twice a leave's time, so that a leave that never ends never holds a screen.
    Q_INVOKABLE void leaveAll();

signals:
    void left(QQuickItem* element);
    void allLeft();

private:
    struct Instance {
        QPointer<QQuickItem> target;
        QList<EntrancePose::Change> changes;
        QPointer<QAbstractAnimation> animation;
    };

    void entry(Instance* instance);
    void animate(Instance* instance, bool forward);
    Instance* find(const QQuickItem* element) const;
    void stop(Instance* instance);
    void remove(Instance* instance);

    std::vector<std::unique_ptr<Instance>> m_instances;
    QSet<QQuickItem*> m_leaving; // the elements leaveAll() waits for
};
