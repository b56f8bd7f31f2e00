#pragma once
// Where a window comes back whose frame was stored at a position by an earlier run (the screens
// may have changed since, or the window was left mostly off them). The position is kept when the
// frame's top edge, where its title bar is, lies in a screen's free area and at least half of the
// frame lies in that area. Otherwise the window comes back whole on the screen that holds most of
// it, moved no further than needed, or centred on the nearest screen when it lies on none.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// `frame` is the window's frame size, `free` the screens' free areas (without task bars); with no
// screen the stored position is kept.
QPoint RestoredWindowPosition(QPoint stored, QSize frame, const QList<QRect>& free);

// The least move that puts `frame` inside `area`: its position there. A frame larger than the
// area keeps its top left corner, and so its title bar, in it.
QPoint WithinArea(const QRect& frame, const QRect& area);
