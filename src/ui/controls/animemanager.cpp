/*
 * Plays entrances and leaves on elements from a list that owns one instance for each. add()
 * records the property changes, applies their start values and defers entry() to the event loop;
 * leave() plays the same changes backwards and then drops the instance. An instance stays listed
 * after its entrance, because a later leave needs its changes. The constructor's own connection to
 * left() empties the set that leaveAll() filled and sends allLeft() after the last element.
 */
#include "ui/controls/animemanager.h"

#include "ui/controls/springeasing.h"

#include <QLoggingCategory>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAnime, "krv.ui.anime")

AnimeManager::AnimeManager(QObject* parent) : QObject(parent) {
    connect(this, &AnimeManager::left, this, [this](QQuickItem* element) {
        // remove() is false for an element leaveAll() did not list, so a single leave() sends no
        // allLeft().
        if (m_leaving.remove(element) && m_leaving.isEmpty())
            emit allLeft();
    });
}

AnimeManager::~AnimeManager() = default;

QEasingCurve AnimeManager::entranceEasing() {
    return SpringEasing::entrance();
}

QEasingCurve AnimeManager::leaveEasing() {
    return SpringEasing::leave();
}

void AnimeManager::add(QQuickItem* element, const QString& type) {
    if (!element || !element->isVisible())
        return;
    if (Instance* previous = find(element))
        remove(previous);
    const double windowHeight = element->window() ? element->window()->height() : 0;
    const double bottom = element->mapToScene(QPointF(0, element->height())).y();
    auto instance = std::make_unique<Instance>();
    instance->target = element;
    instance->changes = EntrancePose::of(type, element->size(), bottom, windowHeight);
    for (const EntrancePose::Change& change : std::as_const(instance->changes))
        element->setProperty(change.property.toUtf8().constData(), change.start);
    Instance* added = instance.get();
    m_instances.push_back(std::move(instance));
    // The element is laid out in its start pose first, as a frame's worth of delay gives.
    QTimer::singleShot(0, this, [this, added] {
        // The instance may have been removed before this runs, so the captured pointer is only
        // compared until it is found in the list.
        if (std::any_of(m_instances.begin(), m_instances.end(),
                        [added](const std::unique_ptr<Instance>& i) { return i.get() == added; }))
            entry(added);
    });
}

void AnimeManager::entry(Instance* instance) {
    if (!instance->target)
        return;
    instance->target->setVisible(true);
    animate(instance, true);
}

void AnimeManager::leave(QQuickItem* element) {
    qCDebug(lcAnime) << "退场动画" << element;
    Instance* instance = find(element);
    // A hidden element has nothing to animate, and an element without an instance has no changes
    // to play back. Both still report left(), so a caller waiting for it goes on.
    if (!instance || !element->isVisible()) {
        if (instance)
            remove(instance);
        emit left(element);
        return;
    }
    animate(instance, false);
}

void AnimeManager::animate(Instance* instance, bool forward) {
    // An entrance still running would otherwise write the same properties as the new group.
    stop(instance);
    auto* group = new QParallelAnimationGroup(this);
    for (const EntrancePose::Change& change : std::as_const(instance->changes)) {
        auto* animation = new QPropertyAnimation(instance->target, change.property.toUtf8(), group);
        // A leave swaps the two values: a scale that entered from 0.5 to 1 goes from 1 to 0.5.
        animation->setStartValue(forward ? change.start : change.end);
        animation->setEndValue(forward ? change.end : change.start);
        animation->setDuration(
            int((forward ? SpringEasing::EntranceDuration : SpringEasing::LeaveDuration).count()));
        animation->setEasingCurve(forward ? entranceEasing() : leaveEasing());
    }
    instance->animation = group;
    // The handler holds its own copy because remove() frees the instance before left() is emitted
    // with the target.
    const QPointer<QQuickItem> target = instance->target;
    connect(group, &QAbstractAnimation::finished, this, [this, instance, target, forward] {
        if (forward) {
            // The element's own pose applies again.
            for (const EntrancePose::Change& change : std::as_const(instance->changes)) {
                if (target)
                    target->setProperty(change.property.toUtf8().constData(), change.end);
            }
        } else {
            remove(instance);
            emit left(target);
        }
    });
    // A target that goes mid-way ends its animation with it.
    connect(instance->target, &QObject::destroyed, group, &QObject::deleteLater);
    // The group deletes itself once stopped, which clears the instance's QPointer, and stop() then
    // finds nothing to do.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimeManager::leaveAll() {
    const QList<QQuickItem*> elements = availableElements();
    // The set is filled before the first leave(), which may report at once: filled one by one, it
    // could run empty early and send allLeft() too soon.
    m_leaving = QSet<QQuickItem*>(elements.begin(), elements.end());
    if (m_leaving.isEmpty()) {
        emit allLeft();
        return;
    }
    // Twice the 300 ms of a leave is 600 ms. If every element has reported by then, the set is
    // empty and the timer does nothing.
    QTimer::singleShot(2 * SpringEasing::LeaveDuration, this, [this] {
        if (m_leaving.isEmpty())
            return;
        m_leaving.clear();
        emit allLeft();
    });
    // The loop runs over a separate list, as leave() can erase from m_instances.
    for (QQuickItem* element : elements)
        leave(element);
}

QList<QQuickItem*> AnimeManager::availableElements() {
    // A forgotten element's animation may still be running: its end must not reach the freed instance.
    std::erase_if(m_instances, [this](const std::unique_ptr<Instance>& instance) {
        const bool gone = !instance->target || !instance->target->isVisible();
        if (gone)
            stop(instance.get());
        return gone;
    });
    QList<QQuickItem*> elements;
    for (const std::unique_ptr<Instance>& instance : m_instances)
        elements << instance->target;
    return elements;
}

AnimeManager::Instance* AnimeManager::find(const QQuickItem* element) const {
    const auto found =
        std::find_if(m_instances.begin(), m_instances.end(),
                     [element](const std::unique_ptr<Instance>& i) { return i->target == element; });
    return found == m_instances.end() ? nullptr : found->get();
}

void AnimeManager::stop(Instance* instance) {
    if (!instance->animation)
        return;
    // Its end must not reach an instance that is replaced or gone.
    instance->animation->disconnect(this);
    // Stopping also triggers the group's own deletion, so nothing is deleted here.
    instance->animation->stop();
}

// Frees the instance, so a caller must not use the pointer afterwards.
void AnimeManager::remove(Instance* instance) {
    stop(instance);
    std::erase_if(m_instances,
                  [instance](const std::unique_ptr<Instance>& i) { return i.get() == instance; });
}
