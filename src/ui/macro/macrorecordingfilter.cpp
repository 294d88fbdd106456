#include "ui/macro/macrorecordingfilter.h"

#include "ui/macro/macroeditorviewmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>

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
        connect(m_editor, &MacroEditorViewModel::recordingChanged, this, &MacroRecordingFilter::follow);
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
    QObject* wanted = m_editor && m_editor->recording() ? m_window.data() : nullptr;
    if (wanted == m_listening)
        return;
    if (m_listening)
        m_listening->removeEventFilter(this);
    m_listening = wanted;
    if (m_listening)
        m_listening->installEventFilter(this);
}

bool MacroRecordingFilter::isControl(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickAbstractButton") || item->property("recordingIgnores").toBool())
            return true;
    }
    return false;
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

bool MacroRecordingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_listening || !m_editor || !m_editor->recording())
        return false;
    const qint64 now = MacroEditorViewModel::clockMs();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keyboard's way to the Pause button, which would otherwise be out of its reach while every key
        // is recorded; the key is rare in games.
        if (key->key() == Qt::Key_Pause) {
            if (event->type() == QEvent::KeyPress)
                m_editor->stopRecording();
            return true;
        }
        m_editor->recordKey(event->type() == QEvent::KeyPress, key->nativeScanCode(),
                            key->key() == Qt::Key_Shift, key->isAutoRepeat(), now);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (isControl(itemAt(mouse->scenePosition())))
            return false;
        const bool press = event->type() != QEvent::MouseButtonRelease;
        m_editor->recordMouseButton(press, MacroEditorViewModel::buttonNumber(mouse->button()), false, now);
        return true;
    }
    default:
        return false;
    }
}
