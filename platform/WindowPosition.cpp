/*
 * Chooses where a stored window frame reappears among the screens' free areas: it is kept when its
 * top edge lies within an area that shows at least half of it, else moved inside the area showing
 * most of it, else centred in the area nearest to the frame's centre.
 */
#include "platform/WindowPosition.h"

#include <algorithm>
#include <cstdint>

namespace {

// A position this far out lies on no screen; held within it, the frame's edges are computed
// without overflow.
constexpr int kFarOut = 1 << 24;

std::int64_t Area(const QRect& r) {
  return r.isEmpty() ? 0 : std::int64_t{r.width()} * r.height();
}

// How far `point` lies from `area` (0 inside), squared.
std::int64_t DistanceSquared(QPoint point, const QRect& area) {
  // Zero within the area's span on each axis, else the gap to the nearer edge on that axis.
  const std::int64_t dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
  const std::int64_t dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

QPoint WithinArea(const QRect& frame, const QRect& area) {
  // right() + 1 - width() is the leftmost x at which the frame still ends inside; taking max after
  // min lets the left edge win for a frame wider than the area.
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  return {x, y};
}

QPoint RestoredWindowPosition(QPoint stored, QSize frame, const QList<QRect>& free) {
  if (free.isEmpty()) return stored;
  const QRect at(QPoint(std::clamp(stored.x(), -kFarOut, kFarOut), std::clamp(stored.y(), -kFarOut, kFarOut)),
                 frame);
  const QRect* most = nullptr;
  std::int64_t mostArea = 0;
  for (const QRect& area : free) {
    const std::int64_t shown = Area(at.intersected(area));
    const bool titleBarIn = at.top() >= area.top() && at.top() <= area.bottom();
    // The stored point is returned unclamped; a zero-sized frame passes on its top edge alone,
    // since 0 >= 0.
    if (titleBarIn && 2 * shown >= Area(at)) return stored;
    if (shown > mostArea) most = &area, mostArea = shown;
  }
  if (most) return WithinArea(at, *most);
  const QRect& nearest = *std::min_element(free.begin(), free.end(), [&at](const QRect& a, const QRect& b) {
    return DistanceSquared(at.center(), a) < DistanceSquared(at.center(), b);
  });
  return WithinArea(QRect(QPoint(), frame).translated(nearest.center() - QRect(QPoint(), frame).center()),
                    nearest);
}
