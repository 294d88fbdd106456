#pragma once

#include <QRect>
#include <QSize>

#include <vector>

// A canvas cut into square tiles, with what each tile needs this frame. Every pixel of a frame depends only
// on the same pixel of the frame before and on what is drawn over it, so a tile that came out of the last
// frame unchanged, with nothing over it that changed, comes out of this one unchanged too: it need not be
// drawn at all. Once a star stops moving, its trail settles within a few dozen frames, and most of the
// star field rests like that.
class TileGrid {
public:
    static constexpr int Side = 16;

    // Tiles for a fresh canvas of this many pixels: all of them still to be drawn.
    void resize(QSize pixels);

    int count() const { return int(m_changed.size()); }
    // The tile's pixels, cut at the canvas's edge.
    QRect rect(int tile) const;

    // A new frame: the tiles that changed in the last one are drawn again, as the veil moves them on.
    void beginFrame();
    // The tiles that meet this area of pixels are drawn in this frame.
    void activate(const QRect& area);
    bool active(int tile) const { return m_active[size_t(tile)] != 0; }
    // Whether a tile drawn in this frame came out different.
    void setChanged(int tile, bool changed) { m_changed[size_t(tile)] = changed ? 1 : 0; }

    // The tiles that meet this area of pixels, in tile columns and rows; empty where the area misses the
    // canvas. A tile's index is row × columns + column.
    QRect tilesMeeting(const QRect& area) const;
    int columns() const { return m_columns; }

private:
    QSize m_pixels;
    int m_columns = 0;
    std::vector<unsigned char> m_changed;
    std::vector<unsigned char> m_active;
};
