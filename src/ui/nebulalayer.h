#pragma once

#include "ui/starfieldsimulation.h"

#include <QImage>
#include <QList>
#include <QPointF>

class QPainter;

// The star field's nebulae, kept in a picture of their own and drawn afresh only when one of them has
// turned by a further step. They turn by at most a thirtieth of a degree a frame and are a faint glow, so
// the steps cannot be seen; three large gradient fills every frame cost more than all the stars together.
class NebulaLayer {
public:
    static constexpr double StepDegrees = 0.25;

    // The nebulae as they stand around their common centre, laid over what the painter has drawn. ratio
    // is the canvas's pixels per unit.
    void draw(QPainter& painter, const QList<StarfieldSimulation::Nebula>& nebulae, QPointF centre,
              qreal ratio);
    // How often the picture has been drawn afresh; for tests.
    int renders() const { return m_renders; }

private:
    // A nebula as the picture shows it: its rotation in whole steps.
    struct Pose {
        double radius = 0;
        double hue = 0;
        qint64 step = 0;
        bool operator==(const Pose&) const = default;
    };

    void render(qreal ratio);

    QImage m_picture;
    QList<Pose> m_poses;
    double m_extent = 0; // the largest radius: the picture spans twice that each way
    int m_renders = 0;
};
