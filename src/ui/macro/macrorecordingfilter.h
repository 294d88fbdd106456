#pragma once

#include "session/rules/macrorecorder.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MacroEditorViewModel;
class QInputEvent;
class QKeyEvent;
class QMouseEvent;
class QQuickItem;

// While its editor records, takes every key and mouse button press and release in the window to the
// recorder, with the time stamps the platform gave them, so that keys neither type nor move the focus.
// Clicks on controls and pictures (the Pause button, an item's arrows, its little mouse) are not recorded and
// still reach them; a double click is recorded as the press and release it is. The Pause key stops the
// recording, as the button does; so does Escape held (the editor times it), whose remaining repeats and
// release then reach nothing. Before and between recordings it only notes when each input event happened,
// so that a recording's delays are measured from the click or key on Record.
class MacroRecordingFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MacroEditorViewModel* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;
    ~MacroRecordingFilter() override;

    MacroEditorViewModel* editor() const { return m_editor; }
    void setEditor(MacroEditorViewModel* editor);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

    // Whether the item is one the user works the editor with: a button, or an item marked as an icon
    // (property "recordingIgnores"), or inside one.
    static bool isControl(const QQuickItem* item);
    // Whether the item is a picture: an image, a drawing on a canvas, or an item marked as an icon.
    static bool isDrawing(const QQuickItem* item);

signals:
    void editorChanged();
    void windowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void recordingChanged();
    bool recordKey(QKeyEvent* key);
    bool recordMouse(QMouseEvent* mouse);
    // The moment an input event happened, noted as the cause of whatever it starts until the event loop
    // has delivered it.
    EventTime noteCause(const QInputEvent* event);
    // A click there works the editor (a control, or a picture) rather than being recorded.
    bool worksTheEditor(QPointF scenePosition) const;
    QQuickItem* itemAt(QPointF scenePosition) const;
    static QQuickItem* topmostAt(QQuickItem* item, QPointF scenePosition);
    static bool drawingAt(const QQuickItem* item, QPointF scenePosition);

    QPointer<MacroEditorViewModel> m_editor;
    QPointer<QQuickWindow> m_window;
    // Held as a plain object: the window may be part way through its destruction when this one goes.
    QPointer<QObject> m_listening;
    std::optional<EventTime> m_cause;
    bool m_escapeDown = false;
    // The recording ended while Escape was held: its repeats and its release are swallowed.
    bool m_swallowEscape = false;
};
