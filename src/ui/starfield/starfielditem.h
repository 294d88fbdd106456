#pragma once

#include "ui/starfield/starfieldpainter.h"
#include "ui/starfield/starfieldsimulation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The home screen's animated background, redrawn once per refresh of the window's screen (60 times a second
// where the screen does not say) while both the item and its window are shown and the window can be seen; a
// hidden, minimised or fully covered window costs nothing. The frames follow a timer, not the renderer: a
// renderer that does not wait for the display (software rendering, a virtual display) would otherwise draw
// as fast as it can and keep a core busy. The pointer is read from the window's own events, as the
// background lies behind every control that could take them.
//
// On the software renderer the item draws the whole picture on the CPU, trail included, and hands each frame
// to the scene graph as an opaque texture that shares the canvas's pixels: no copy, and nothing under it is
// drawn. On a GPU it gives the scene graph the present frame's particles and nebulae as coloured triangles
// over a transparent background, and the scene around it keeps the trail (drawsTrail is false).
class StarfieldItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StarfieldBackground)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool drawsTrail READ drawsTrail NOTIFY drawsTrailChanged)
    // For a scene that keeps the trail: the sky and the veil laid over each frame.
    Q_PROPERTY(QColor night READ night CONSTANT)
    Q_PROPERTY(QColor veil READ veil CONSTANT)

public:
    explicit StarfieldItem(QQuickItem* parent = nullptr);

    bool running() const;
    bool drawsTrail() const { return m_drawsTrail; }
    static QColor night() { return StarfieldPainter::Night; }
    static QColor veil() { return StarfieldPainter::veil(); }

signals:
    void runningChanged();
    void drawsTrailChanged();
    // A new frame was made: the scene that keeps the trail on a GPU renders it once per such frame.
    void frameAdvanced();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QSGNode* textureNode(QSGNode* oldNode);
    QSGNode* meshNode(QSGNode* oldNode);
    void attachTo(QQuickWindow* window);
    void resizeCanvas();
    void drawFrame();
    // Starts the frames when the star field can be seen, stops them when it cannot.
    void followWindowState();
    double nowMs() const { return double(m_clock.elapsed()); }

    // Known once the item is in a window: the window's renderer decides.
    bool m_drawsTrail = true;
    QElapsedTimer m_clock;
    double m_frameMs = 0;
    QTimer m_frames;
    StarfieldSimulation m_simulation;
    StarfieldPainter m_painter;
    // Held as a plain window: while a Qt Quick window is destroyed, its last visibility signals reach
    // followWindowState from the plain window's destructor, when it is no Qt Quick window any more.
    QPointer<QWindow> m_window;
};
