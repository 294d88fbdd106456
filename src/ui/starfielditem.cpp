/*
 * Runs the star field inside a Qt Quick window. The window's per-frame signal calls advanceFrame,
 * which draws the next frame and asks for an update, and that request brings the next signal. The
 * loop ends once running() is false, so the places where it may become true again ask for an
 * update themselves. Pointer positions reach the simulation through an event filter on the window.
 */
#include "ui/starfielditem.h"

#include <QEventPoint>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTouchEvent>

namespace {

double randomUnit() {
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

StarfieldItem::StarfieldItem(QQuickItem* parent) : QQuickPaintedItem(parent), m_simulation(randomUnit, 0) {
    // The simulation counts its creation as time 0, which is where this clock starts.
    m_clock.start();
    setOpaquePainting(true);
}

bool StarfieldItem::running() const {
    return isVisible() && m_window && m_window->isVisible() && !m_painter.canvas().isNull();
}

void StarfieldItem::paint(QPainter* painter) {
    if (!m_painter.canvas().isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), m_painter.canvas());
}

void StarfieldItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move must not get here, as resizeCanvas makes a new set of particles.
    if (newGeometry.size() != oldGeometry.size())
        resizeCanvas();
}

void StarfieldItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        attachTo(value.window);
    else if (change == ItemVisibleHasChanged)
        emit runningChanged();
    else if (change == ItemDevicePixelRatioHasChanged)
        resizeCanvas();
    // Starts the frame loop again after a change that lets the item run.
    if (running())
        update();
}

void StarfieldItem::attachTo(QQuickWindow* window) {
    // Without this, the former window's events and frames would still drive the item after it
    // moved to another one.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // Emitted on the GUI thread once per frame, before the scene is synchronised for rendering.
    connect(window, &QQuickWindow::afterAnimating, this, &StarfieldItem::advanceFrame);
    connect(window, &QWindow::visibleChanged, this, [this] {
        emit runningChanged();
        if (running())
            update();
    });
    resizeCanvas();
}

// Also runs when only the pixel ratio changes, so the field starts afresh then too. The simulation
// works in the item's units and the painter turns them into pixels by the ratio.
void StarfieldItem::resizeCanvas() {
    const qreal ratio = m_window ? m_window->effectiveDevicePixelRatio() : 1.0;
    m_simulation.resize(width(), height());
    if (width() > 0 && height() > 0)
        m_painter.resize(size(), ratio > 0 ? ratio : 1.0);
    emit runningChanged();
}

void StarfieldItem::advanceFrame() {
    if (!running())
        return;
    m_painter.drawFrame(m_simulation, nowMs());
    update();
}

// Events are only read here, and the base class's answer is passed on. Scene positions serve as
// item positions, which agree while the item lies unscaled at the scene's origin.
bool StarfieldItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPointF position = static_cast<QMouseEvent*>(event)->scenePosition();
            m_simulation.movePointer(position.x(), position.y(), nowMs());
            break;
        }
        case QEvent::TouchUpdate: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            if (!touch->points().isEmpty()) {
                const QPointF position = touch->points().first().scenePosition();
                m_simulation.movePointer(position.x(), position.y(), nowMs());
            }
            break;
        }
        default:
            break;
        }
    }
    return QQuickPaintedItem::eventFilter(watched, event);
}
