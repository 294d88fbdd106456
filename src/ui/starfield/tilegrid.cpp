/*
 * Keeps two flags per tile: changed, carried from one frame to the next, and active, for the
 * present frame. beginFrame overwrites the active flags, so it must come before any activate call
 * of that frame.
 */
#include "ui/starfield/tilegrid.h"

#include <algorithm>

void TileGrid::resize(QSize pixels) {
    m_pixels = pixels.isValid() ? pixels : QSize();
    // Rounds up: 100 pixels give 7 columns, the last 4 pixels wide. An invalid size gives none.
    m_columns = (m_pixels.width() + Side - 1) / Side;
    const int rows = (m_pixels.height() + Side - 1) / Side;
    m_changed.assign(size_t(m_columns) * size_t(rows), 1);
    m_active.assign(m_changed.size(), 0);
}

QRect TileGrid::rect(int tile) const {
    const QRect whole((tile % m_columns) * Side, (tile / m_columns) * Side, Side, Side);
    return whole.intersected(QRect(QPoint(0, 0), m_pixels));
}

void TileGrid::beginFrame() {
    m_active = m_changed;
}

QRect TileGrid::tilesMeeting(const QRect& area) const {
    const QRect inside = area.intersected(QRect(QPoint(0, 0), m_pixels));
    if (inside.isEmpty())
        return {};
    // Both ends are inclusive: pixels 10 to 20 meet tiles 0 and 1.
    return QRect(QPoint(inside.left() / Side, inside.top() / Side),
                 QPoint(inside.right() / Side, inside.bottom() / Side));
}

void TileGrid::activate(const QRect& area) {
    const QRect tiles = tilesMeeting(area);
    for (int row = tiles.top(); row <= tiles.bottom(); ++row)
        std::fill_n(m_active.begin() + row * m_columns + tiles.left(), tiles.width(), 1);
}
