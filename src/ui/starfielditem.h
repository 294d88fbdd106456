#pragma once

#include "ui/starfieldpainter.h"
#include "ui/starfieldsimulation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The home screen's animated background, redrawn once per displayed frame while both the item and its
// window are shown; a hidden window or screen costs nothing. The pointer is read from the window's own
// events, as the background lies behind every control that could take them.
class StarfieldItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StarfieldBackground)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit StarfieldItem(QQuickItem* parent = nullptr);

    bool running() const;
    void paint(QPainter* painter) override;

signals:
    void runningChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachTo(QQuickWindow* window);
    void resizeCanvas();
    void advanceFrame();
    double nowMs() const { return double(m_clock.elapsed()); }

    QElapsedTimer m_clock;
    StarfieldSimulation m_simulation;
    StarfieldPainter m_painter;
    QPointer<QQuickWindow> m_window;
};
