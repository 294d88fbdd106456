#include "ui/macro/macrorecordingfilter.h"

#include "ui/macro/macroeditorviewmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>

MacroRecordingFilter::~MacroRecordingFilter() {
    if (m_listening)
        m_listening->removeEventFilter(this);
}

void MacroRecordingFilter::setEditor(MacroEditorViewModel* editor) {
    if (editor == m_editor)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor)
        connect(m_editor, &MacroEditorViewModel::recordingChanged, this,
                &MacroRecordingFilter::recordingChanged);
    follow();
    emit editorChanged();
}

void MacroRecordingFilter::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    m_window = window;
    follow();
    emit windowChanged();
}

void MacroRecordingFilter::follow() {
    QObject* wanted = m_editor ? m_window.data() : nullptr;
    if (wanted == m_listening)
        return;
    if (m_listening)
        m_listening->removeEventFilter(this);
    m_listening = wanted;
    m_cause.reset();
    m_escapeDown = false;
    m_swallowEscape = false;
    if (m_listening)
        m_listening->installEventFilter(this);
}

void MacroRecordingFilter::recordingChanged() {
    if (!m_editor)
        return;
    // Record is worked by a click or a key the window is delivering right now: the delays start there.
    if (m_editor->recording() && m_cause)
        m_editor->timeStartBy(*m_cause);
    if (!m_editor->recording() && m_escapeDown)
        m_swallowEscape = true;
}

bool MacroRecordingFilter::isControl(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickAbstractButton") || item->property("recordingIgnores").toBool())
            return true;
    }
    return false;
}

bool MacroRecordingFilter::isDrawing(const QQuickItem* item) {
    return item->inherits("QQuickImage") || item->inherits("QQuickCanvasItem") ||
           item->property("recordingIgnores").toBool();
}

QQuickItem* MacroRecordingFilter::itemAt(QPointF scenePosition) const {
    return m_window ? topmostAt(m_window->contentItem(), scenePosition) : nullptr;
}

QQuickItem* MacroRecordingFilter::topmostAt(QQuickItem* item, QPointF scenePosition) {
    // The item that a press there reaches, as the window delivers it. Children may reach beyond their
    // parent, so each is searched whether or not its parent holds the point; those drawn last (the higher z)
    // are above the others.
    const bool holds = item->contains(item->mapFromScene(scenePosition));
    // What a clipping item cuts off (the scrolled-away part of a list) takes no press.
    if (item->clip() && !holds)
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (!(*child)->isVisible())
            continue;
        if (QQuickItem* hit = topmostAt(*child, scenePosition))
            return hit;
    }
    // Items that only lay out or draw (a full-window layer among them) let the press through to those below.
    const bool takesPresses = item->acceptedMouseButtons() != Qt::NoButton;
    return takesPresses && holds ? item : nullptr;
}

bool MacroRecordingFilter::drawingAt(const QQuickItem* item, QPointF scenePosition) {
    if (!item->isVisible())
        return false;
    const bool holds = item->contains(item->mapFromScene(scenePosition));
    if (item->clip() && !holds)
        return false;
    if (holds && isDrawing(item))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [scenePosition](const QQuickItem* child) { return drawingAt(child, scenePosition); });
}

bool MacroRecordingFilter::worksTheEditor(QPointF scenePosition) const {
    QQuickItem* hit = itemAt(scenePosition);
    if (!hit || isControl(hit))
        return hit != nullptr;
    // A picture may lie under the item that takes the press (an action's mouse drawing under the area that
    // drags it): it is looked for within the pop-up or page that took the press, not in those beneath it.
    const QQuickItem* layer = hit;
    while (layer->parentItem() && layer->parentItem() != m_window->contentItem() &&
           !layer->parentItem()->inherits("QQuickOverlay"))
        layer = layer->parentItem();
    return drawingAt(layer, scenePosition);
}

EventTime MacroRecordingFilter::noteCause(const QInputEvent* event) {
    const quint64 stamp = event->timestamp();
    const EventTime time{MacroEditorViewModel::clockMs(),
                         stamp > 0 ? std::optional<qint64>(qint64(stamp)) : std::nullopt};
    m_cause = time;
    QTimer::singleShot(0, this, [this, time] {
        if (m_cause && m_cause->handledMs == time.handledMs && m_cause->stampMs == time.stampMs)
            m_cause.reset();
    });
    return time;
}

bool MacroRecordingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_listening || !m_editor)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return recordKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return recordMouse(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool MacroRecordingFilter::recordKey(QKeyEvent* key) {
    const bool press = key->type() == QEvent::KeyPress;
    const EventTime time = noteCause(key);
    if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
        m_escapeDown = press;
    if (key->key() == Qt::Key_Escape && m_swallowEscape) {
        m_swallowEscape = m_escapeDown;
        return true;
    }
    if (!m_editor->recording())
        return false;
    // The keyboard's way to the Pause button, which would otherwise be out of its reach while every key
    // is recorded; the key is rare in games.
    if (key->key() == Qt::Key_Pause) {
        if (press)
            m_editor->stopRecording();
        return true;
    }
    m_editor->recordKey({press, key->nativeScanCode(), key->key(), key->isAutoRepeat(), time});
    return true;
}

bool MacroRecordingFilter::recordMouse(QMouseEvent* mouse) {
    const EventTime time = noteCause(mouse);
    if (!m_editor->recording() || worksTheEditor(mouse->scenePosition()))
        return false;
    // The second press of a double click has come as a press already; this one is the same press again.
    if (mouse->type() == QEvent::MouseButtonDblClick)
        return true;
    const bool press = mouse->type() == QEvent::MouseButtonPress;
    m_editor->recordMouseButton(press, MacroEditorViewModel::buttonNumber(mouse->button()), false, time);
    return true;
}
