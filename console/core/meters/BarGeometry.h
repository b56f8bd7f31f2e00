#pragma once
// Where a level bar's parts go in its control, without a window. The track runs between the two
// end caps (YOffset pixels each) along the control's longer side (vertical unless wider than
// high); the bar fills it from the top or left, or from the bottom or right when inverted, and
// the empty part takes the rest. Rectangles hold their pixels (right and bottom exclusive of the
// corner points the painting works with).
#include <QLine>
#include <QRect>

struct TBarShape {
  int Width = 0;
  int Height = 0;
  int YOffset = 0;
  int BorderWidth = 1;
  bool Inverted = false;

  bool Vertical() const { return Width <= Height; }
  // The track's length in pixels, never below 1.
  int TrackLength() const;
};

struct TBarLayout {
  QRect Bar;
  QRect Empty;
  QLine PeakMarker;  // drawn 2 pixels wide
  QRect StartCap;
  QRect EndCap;
  QLine SideA;  // the frame's two long sides, drawn BorderWidth + 1 pixels wide
  QLine SideB;
};

// The bar's length in pixels for a position: its share of the range (a range that is not
// positive counts as 1) rounded to the nearest with halves to even, kept within the track.
int BarLength(int position, int min, int max, int track);

// The parts for a bar `delta` pixels long with the peak marker `peakDelta` pixels from the
// track's start.
TBarLayout LayoutBar(const TBarShape& shape, int delta, int peakDelta);

// What changes in the control when the bar's end or the peak marker moves from `from` to `to`
// pixels from the track's start: the track between the two, widened by the marker's two-pixel
// line at either end, across the whole control. Empty when nothing moves.
QRect TrackChange(const TBarShape& shape, int from, int to);

// The pixels that the painter sets for a line along one axis drawn `penWidth` pixels wide with
// flat ends: along the line from its start up to its end, the end excluded; across it the pen's
// width centred on it, an even width's extra pixel before it; a pen under 2 pixels sets one
// pixel across, and one pixel for a line of no length. Filling this rectangle draws the line at
// a fraction of the cost of stroking it.
QRect LinePixels(const QLine& line, int penWidth);
