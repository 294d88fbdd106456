#pragma once

#include <QImage>
#include <QPointF>

// Stars' glows laid over a 32-bit canvas: each a disc whose colour fades evenly from the centre to nothing at
// its rim, as a radial gradient from the colour to transparent paints it, worked out pixel by pixel at the
// star's exact position. A painter would scale a prepared picture for each of the 600 stars, and setting up
// each such call costs more than the few pixels it covers.
class GlowStamp {
public:
    // Draws onto canvas, which must outlive this stamp and not be resized meanwhile.
    explicit GlowStamp(QImage& canvas);

    // centre and radius in the canvas's pixels; colour opaque; alpha from 0 to 1.
    void draw(QPointF centre, double radius, QRgb colour, double alpha);

private:
    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
};
