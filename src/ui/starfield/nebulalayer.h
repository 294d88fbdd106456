#pragma once

#include "ui/starfield/starfieldsimulation.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

// The star field's nebulae, each kept in a picture of its own that is drawn afresh only when the nebula has
// turned by a further step. They turn by at most a thirtieth of a degree a frame and are a faint glow, so
// the steps cannot be seen; three large gradient fills every frame cost more than all the stars together.
class NebulaLayer {
public:
    static constexpr double StepDegrees = 0.5;

    // Brings the pictures to the nebulae as they stand around their common centre; ratio is the canvas's
    // pixels per unit. Gives the canvas's areas whose picture is another than before.
    QList<QRect> update(const QList<StarfieldSimulation::Nebula>& nebulae, QPointF centre, qreal ratio);
    // The pictures laid over the canvas's pixels in clip.
    void blend(QImage& canvas, const QRect& clip) const;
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
        QPoint origin; // in the canvas's pixels
        QRect area() const { return {origin, image.size()}; }
    };

    static QImage render(const Pose& pose);

    QList<Picture> m_pictures;
    int m_renders = 0;
};
