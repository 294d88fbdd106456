#pragma once

#include "ui/starfieldsimulation.h"

#include <QImage>
#include <QList>
#include <QPointF>

class QPainter;

// The star field's nebulae, each kept in a picture of its own that is drawn afresh only when the nebula has
// turned by a further step. They turn by at most a thirtieth of a degree a frame and are a faint glow, so
// the steps cannot be seen; three large gradient fills every frame cost more than all the stars together.
class NebulaLayer {
public:
    static constexpr double StepDegrees = 0.5;

    // The nebulae as they stand around their common centre, laid over what the painter has drawn. ratio
    // is the canvas's pixels per unit.
    void draw(QPainter& painter, const QList<StarfieldSimulation::Nebula>& nebulae, QPointF centre,
              qreal ratio);
    // How many pictures have been drawn afresh; for tests.
    int renders() const { return m_renders; }

private:
    // A nebula as its picture shows it: its rotation in whole steps.
    struct Pose {
        double radius = 0;
        double hue = 0;
        qint64 step = 0;
        qreal ratio = 1;
        bool operator==(const Pose&) const = default;
    };
    struct Picture {
        Pose pose;
        QImage image;
    };

    static QImage render(const Pose& pose);

    QList<Picture> m_pictures;
    int m_renders = 0;
};
