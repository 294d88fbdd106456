/*
 * Runs the star field inside a Qt Quick scene, in one of two ways chosen by the window's renderer.
 * With the software renderer the painter draws each frame into a canvas that is shown as a
 * texture; otherwise the simulation is only stepped and its shapes become coloured triangles. A
 * timer drives drawFrame(), which asks for a repaint, and the scene graph then calls
 * updatePaintNode(). Changes of window, size or visibility end in followWindowState(), which
 * starts or stops that timer, and an event filter on the window feeds the pointer to the
 * simulation.
 */
#include "ui/starfield/starfielditem.h"

#include "ui/starfield/starfieldmesh.h"

#include <QEventPoint>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGGeometryNode>
#include <QSGSimpleTextureNode>
#include <QSGVertexColorMaterial>
#include <QScreen>
#include <QThread>
#include <QTouchEvent>

#include <cmath>

namespace {

double randomUnit() {
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

StarfieldItem::StarfieldItem(QQuickItem* parent) : QQuickItem(parent), m_simulation(randomUnit, 0) {
    m_clock.start();
    setFlag(ItemHasContents);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &StarfieldItem::drawFrame);
}

// Every condition must hold for the timer to run. A simulation without particles counts as stopped
// too, so a field without stars costs no frames.
bool StarfieldItem::running() const {
    return isVisible() && m_window && m_window->isVisible() && m_window->isExposed() &&
           m_window->visibility() != QWindow::Minimized && !m_simulation.particles().isEmpty();
}

QSGNode* StarfieldItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    return m_drawsTrail ? textureNode(oldNode) : meshNode(oldNode);
}

QSGNode* StarfieldItem::textureNode(QSGNode* oldNode) {
    const QImage frame = m_painter.shownFrame();
    if (frame.isNull() || !window()) {
        // A node that is not returned has to be deleted here, as the scene graph hands the old one
        // over for reuse.
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (!node) {
        node = new QSGSimpleTextureNode;
        // A new texture is made for each update. Owning it lets the node delete the previous one
        // in setTexture(); otherwise every frame would leave a texture behind.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // A render loop of its own thread would read the pixels while the next frame is drawn into them here: it
    // gets a copy of the frame. The usual loop renders on this thread, between frames.
    const bool renderedHere = QThread::currentThread() == thread();
    node->setTexture(window()->createTextureFromImage(renderedHere ? frame : frame.copy()));
    node->setRect(boundingRect());
    return node;
}

QSGNode* StarfieldItem::meshNode(QSGNode* oldNode) {
    if (m_simulation.particles().isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    QSGNode* root = oldNode;
    if (!root) {
        root = new QSGNode;
        // The nebulae first, under the particles.
        for (int i = 0; i < 2; ++i) {
            auto* node = new QSGGeometryNode;
            node->setMaterial(new QSGVertexColorMaterial);
            // The material goes with its node.
            node->setFlag(QSGNode::OwnsMaterial);
            root->appendChildNode(node);
        }
    }
    // Relies on the order of appending above: first child nebulae, last child particles.
    auto* nebulae = static_cast<QSGGeometryNode*>(root->firstChild());
    auto* particles = static_cast<QSGGeometryNode*>(root->lastChild());
    StarfieldMesh::fillNebulae(*nebulae, m_simulation);
    StarfieldMesh::fillParticles(*particles, m_simulation, m_frameMs);
    return root;
}

void StarfieldItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the canvas as it is.
    if (newGeometry.size() != oldGeometry.size())
        resizeCanvas();
}

void StarfieldItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The window is null when the item leaves its scene; attachTo() then only lets go of the old
    // one.
    if (change == ItemSceneChange)
        attachTo(value.window);
    else if (change == ItemVisibleHasChanged)
        followWindowState();
    else if (change == ItemDevicePixelRatioHasChanged)
        resizeCanvas();
}

void StarfieldItem::attachTo(QQuickWindow* window) {
    // Without this a window the item has left would go on moving the pointer and driving the
    // timer.
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!window)
        return;
    // Must be settled before resizeCanvas() below, which gives the painter a canvas only when the
    // trail is drawn here.
    const bool software = window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (software != m_drawsTrail) {
        m_drawsTrail = software;
        emit drawsTrailChanged();
    }
    window->installEventFilter(this);
    connect(window, &QWindow::visibleChanged, this, &StarfieldItem::followWindowState);
    connect(window, &QWindow::visibilityChanged, this, &StarfieldItem::followWindowState);
    connect(window, &QWindow::screenChanged, this, &StarfieldItem::followWindowState);
    resizeCanvas();
}

void StarfieldItem::resizeCanvas() {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The simulation follows the size in both ways of drawing, even down to zero, whereas the
    // painter's canvas is left alone while a side is zero.
    m_simulation.resize(width(), height());
    if (!m_drawsTrail)
        m_painter.resize(QSizeF(), 1.0); // a GPU keeps the trail: no canvas
    else if (width() > 0 && height() > 0)
        m_painter.resize(size(), ratio > 0 ? ratio : 1.0);
    followWindowState();
}

void StarfieldItem::followWindowState() {
    // Sent on each call, whether or not the answer has changed.
    emit runningChanged();
    if (!running()) {
        m_frames.stop();
        return;
    }
    const QScreen* screen = m_window->screen();
    // No screen counts as rate 0, and a rate outside 1 to 1000 is taken as 60, which gives 17 ms.
    // A 144 Hz screen gives 7 ms.
    const qreal rate = screen ? screen->refreshRate() : 0;
    // Rounded up, so that the frames never come faster than the screen shows them.
    m_frames.setInterval(int(std::ceil(1000.0 / (rate >= 1 && rate <= 1000 ? rate : 60.0))));
    // A timer already running only takes the new interval. One just started draws at once, so the
    // field does not wait an interval for its first frame.
    if (!m_frames.isActive()) {
        m_frames.start();
        drawFrame();
    }
}

void StarfieldItem::drawFrame() {
    // Kept in a member because meshNode() needs the same moment later, when the scene graph asks
    // for the node.
    m_frameMs = nowMs();
    if (m_drawsTrail)
        m_painter.drawFrame(m_simulation, m_frameMs);
    else
        m_simulation.step(m_frameMs);
    update();
    emit frameAdvanced();
}

// Watches the window rather than the item, so the stars follow the pointer even over other items
// that take the events.
bool StarfieldItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Expose:
            // Seen before the window handles it: whether it is exposed is known once control is back.
            QTimer::singleShot(0, this, &StarfieldItem::followWindowState);
            break;
        case QEvent::MouseMove: {
            const QPointF position = static_cast<QMouseEvent*>(event)->scenePosition();
            m_simulation.movePointer(position.x(), position.y(), nowMs());
            break;
        }
        case QEvent::TouchUpdate: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            // Only the first finger counts.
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
    // The event is only observed and goes on to the window.
    return QQuickItem::eventFilter(watched, event);
}
