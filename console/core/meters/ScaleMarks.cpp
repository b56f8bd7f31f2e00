#include "console/core/meters/ScaleMarks.h"

#include <cmath>

namespace {

// The pixel (0..track) of a value `fromStart` away from the track's start value, rounded to the
// nearest with halves to even.
double MarkOffset(double fromStart, double span, int track) {
  return std::nearbyint(fromStart / span * track);
}

}  // namespace

QString ScaleLabelText(float value) {
  return QString::asprintf("%0.0f", static_cast<double>(value));
}

int HorizontalLabelLeft(int tickX, int textWidth, int width) {
  int x = tickX - textWidth / 2;
  if (x < 0) x = 0;
  if (x > width - textWidth) x = width - textWidth;
  return x;
}

TScaleMarks ScaleMarks(const TScaleRange& range, int length) {
  TScaleMarks marks;
  const int track = length - 2 * range.YOffset;
  if (!range.Horizontal) {
    marks.HasClosingTick = true;
    marks.ClosingTick = track + range.YOffset;
  }
  if (track < 0) return marks;

  // Labels walk from the track's start; the next one is placed only when its pixel lies past the
  // last and within the track, so a step of less than half a pixel, a step of 0 or a value
  // beyond the end ends the walk. A range that is not positive (the scale's setters never allow
  // one) or a step that is not a number leaves the first label alone.
  const double span = static_cast<double>(range.Max) - static_cast<double>(range.Min);
  float v = range.Horizontal ? range.Min : range.Max;
  int last = 0;
  marks.Labelled.push_back({range.YOffset, ScaleLabelText(v)});
  while (span > 0) {
    // The label values step in single precision, as the scale stores them.
    double fromStart;
    if (range.Horizontal) {
      v = v + range.StepValue;
      fromStart = static_cast<double>(v) - static_cast<double>(range.Min);
    } else {
      v = v - range.StepValue;
      fromStart = static_cast<double>(range.Max) - static_cast<double>(v);
    }
    const double next = MarkOffset(fromStart, span, track);
    if (!(next > last && next <= track)) break;
    last = static_cast<int>(next);
    marks.Labelled.push_back({last + range.YOffset, ScaleLabelText(v)});
  }
  return marks;
}
