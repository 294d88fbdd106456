/*
 * Focus changes in the watched window lead to reveal, which climbs the focused item's parents and
 * has revealIn set each willing flickable's offsets, computed per axis by offsetShowing.
 */
#include "ui/shell/focusrevealer.h"

#include <QQuickItem>

#include <algorithm>

void FocusRevealer::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    // Otherwise focus changes in the previous window would still run reveal, against the new
    // window's focus item.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window)
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusRevealer::reveal);
    emit windowChanged();
}

qreal FocusRevealer::offsetShowing(qreal start, qreal length, qreal offset, qreal viewLength,
                                   qreal contentLength) {
    // Zero for content shorter than the view, which keeps clamp's bounds in order.
    const qreal furthest = std::max<qreal>(0, contentLength - viewLength);
    qreal wanted = offset;
    if (start + length > offset + viewLength)
        wanted = start + length - viewLength;
    // Compared with wanted, so the beginning wins: start 100, length 300, view 200 at offset 0
    // give 200 above, then 100 here.
    if (start < wanted)
        wanted = start;
    return std::clamp<qreal>(wanted, 0, furthest);
}

void FocusRevealer::reveal() {
    const QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focused)
        return;
    // The innermost area first: the outer ones then see the control where the inner one has put it.
    for (QQuickItem* around = focused->parentItem(); around; around = around->parentItem()) {
        // A missing property reads as false.
        if (around->inherits("QQuickFlickable") && around->property("revealsFocus").toBool())
            revealIn(around, focused);
    }
}

void FocusRevealer::revealIn(QQuickItem* flickable, const QQuickItem* item) {
    const auto* content = flickable->property("contentItem").value<QQuickItem*>();
    if (!content)
        return;
    // Content coordinates do not shift with scrolling, so the area compares directly with contentX
    // and contentY.
    const QRectF area = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    flickable->setProperty("contentX",
                           offsetShowing(area.x(), area.width(), flickable->property("contentX").toReal(),
                                         flickable->width(), flickable->property("contentWidth").toReal()));
    flickable->setProperty("contentY",
                           offsetShowing(area.y(), area.height(), flickable->property("contentY").toReal(),
                                         flickable->height(), flickable->property("contentHeight").toReal()));
}
