#pragma once

#include <QImage>
#include <QRect>

// Stars' glows laid over a 32-bit canvas: each a disc whose colour fades evenly from the centre to nothing at
// its rim, as a radial gradient from the colour to transparent paints it, worked out pixel by pixel at the
// star's exact position. A painter would scale a prepared picture for each of the 600 stars, and setting up
// each such call costs more than the few pixels it covers.
class GlowStamp {
public:
    struct Glow {
        // Centre and radius in the canvas's pixels.
        double x = 0;
        double y = 0;
        double radius = 0;
        QRgb colour = 0;  // opaque
        double alpha = 0; // 0 to 1
        // Exact, so that a glow moved by the smallest step counts as another.
        bool operator==(const Glow&) const = default;
    };

    // Draws onto canvas, which must outlive this stamp and not be resized meanwhile.
    explicit GlowStamp(QImage& canvas);

    // The pixels a glow may change; empty when it changes none.
    QRect area(const Glow& glow) const;
    // The glow over the pixels of clip.
    void draw(const Glow& glow, const QRect& clip);

private:
    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
};
