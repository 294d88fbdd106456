#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class MacroEditorViewModel;
class QQuickItem;

// While its editor records, takes every key and mouse button press and release in the window to the
// recorder, so that keys neither type nor move the focus. Clicks on controls and icons (the Pause button
// among them) are not recorded and still reach them; the Pause key stops the recording, as the button does.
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

signals:
    void editorChanged();
    void windowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    QQuickItem* itemAt(QPointF scenePosition) const;
    static QQuickItem* topmostAt(QQuickItem* item, QPointF scenePosition);

    QPointer<MacroEditorViewModel> m_editor;
    QPointer<QQuickWindow> m_window;
    // Held as a plain object: the window may be part way through its destruction when this one goes.
    QPointer<QObject> m_listening;
};
