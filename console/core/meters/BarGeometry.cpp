/*
 * Works out level-bar geometry from integers alone. TrackLength gives the pixels between the caps,
 * BarLength maps a position onto them, and LayoutBar places the parts from the bar and marker
 * lengths. TrackChange and LinePixels give the rectangles that a repaint or a fill covers. No
 * state is kept; each result follows from its arguments.
 */
#include "console/core/meters/BarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The rectangle between two corner points, the far corner's row and column excluded.
QRect Span(int x1, int y1, int x2, int y2) {
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

int TBarShape::TrackLength() const {
  // Each cap takes YOffset pixels; for example, a 20 x 200 control with YOffset 5 leaves 190. Even
  // a control too small for its caps gets 1, so lengths never scale to zero or below.
  const int length = (Vertical() ? Height : Width) - 2 * YOffset;
  return std::max(length, 1);
}

int BarLength(int position, int min, int max, int track) {
  // The difference is taken in 64 bits so that max - min cannot overflow for extreme ints; for
  // example, min 0, max 100 and position 37 on a 190 track give 70.3, rounded to 70.
  const qint64 range = static_cast<qint64>(max) - min;
  const double share =
      static_cast<double>(static_cast<qint64>(position) - min) / static_cast<double>(range > 0 ? range : 1);
  const double delta = std::nearbyint(share * track);
  return static_cast<int>(std::clamp(delta, 0.0, static_cast<double>(track)));
}

TBarLayout LayoutBar(const TBarShape& s, int delta, int peakDelta) {
  const int L = s.TrackLength();
  const int Y = s.YOffset;
  const int B = s.BorderWidth;
  const int W = s.Width;
  const int H = s.Height;
  const int D = delta;
  const int P = peakDelta;
  TBarLayout g;
  if (s.Vertical()) {
    const int Wi = W - 2 * B;
    if (s.Inverted) {
      // An inverted bar grows back from the track's far end, so its start moves with D and the
      // empty part ends where the bar begins.
      g.Bar = Span(B, Y + L - D, Wi + 1, Y + L);
      g.Empty = Span(B, Y, Wi + 1, Y + L - D);
    } else {
      g.Bar = Span(B, Y, Wi + 1, Y + D);
      g.Empty = Span(B, Y + D, Wi + 1, Y + L);
    }
    const int markerY = s.Inverted ? Y + L - P : Y + P;
    g.PeakMarker = QLine(B, markerY, Wi - B, markerY);
    g.StartCap = Span(0, 0, W, Y);
    g.EndCap = Span(0, H - Y, W, H);
    g.SideA = QLine(0, Y, 0, H - Y);
    g.SideB = QLine(W, Y, W, H - Y);
  } else {
    const int Hi = H - 2 * B;
    if (s.Inverted) {
      g.Bar = Span(Y + L - D, B, Y + L, Hi);
      g.Empty = Span(Y, B, Y + L - D, Hi);
    } else {
      g.Bar = Span(Y, B, Y + D, Hi);
      g.Empty = Span(Y + D, B, Y + L, Hi);
    }
    const int markerX = s.Inverted ? Y + L - P : Y + P;
    g.PeakMarker = QLine(markerX, B, markerX, Hi);
    g.StartCap = Span(0, 0, Y, H);
    g.EndCap = Span(W - Y, 0, W, H);
    g.SideA = QLine(Y, 0, W - Y, 0);
    g.SideB = QLine(Y, H, W - Y, H);
  }
  return g;
}

QRect TrackChange(const TBarShape& s, int from, int to) {
  if (from == to) return {};
  const int L = s.TrackLength();
  // The marker at distance P is drawn over the line's pixel and the one before it.
  const auto at = [&s, L](int delta) { return s.Inverted ? s.YOffset + L - delta : s.YOffset + delta; };
  // Covers one pixel before the lower position through the higher; for example, from 10 to 30 with
  // YOffset 5 gives first 14 and span 22.
  const int first = std::min(at(from), at(to)) - 1;
  const int span = std::max(at(from), at(to)) - first + 1;
  return s.Vertical() ? QRect(0, first, s.Width, span) : QRect(first, 0, span, s.Height);
}

QRect LinePixels(const QLine& line, int penWidth) {
  const int across = std::max(penWidth, 1);
  const bool horizontal = line.y1() == line.y2();
  const int from = horizontal ? std::min(line.x1(), line.x2()) : std::min(line.y1(), line.y2());
  int length = horizontal ? std::abs(line.dx()) : std::abs(line.dy());
  // Only a zero-length line under a 2-pixel pen gets a pixel; with a wider pen the rectangle stays
  // empty.
  if (length == 0 && penWidth < 2) length = 1;
  const int side = (horizontal ? line.y1() : line.x1()) - across / 2;
  return horizontal ? QRect(from, side, length, across) : QRect(side, from, across, length);
}
