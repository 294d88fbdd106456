#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Keeps the control that takes the keyboard's focus in sight: every scrolling area around it that asks for
// it (a Flickable with the property `revealsFocus` set) scrolls just so far that the control shows, so that
// Tab never moves the focus onto something out of the window.
class FocusRevealer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using QObject::QObject;

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

    // Where a view at `offset`, `viewLength` long over content `contentLength` long, must stand for the span
    // from `start`, `length` long, to show: unchanged when it shows already, else just far enough, its
    // beginning first when it is longer than the view.
    static qreal offsetShowing(qreal start, qreal length, qreal offset, qreal viewLength,
                               qreal contentLength);

signals:
    void windowChanged();

private:
    void reveal();
    static void revealIn(QQuickItem* flickable, const QQuickItem* item);

    QPointer<QQuickWindow> m_window;
};
