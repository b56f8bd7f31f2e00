#pragma once
// Where a level-meter scale puts its tick marks and value labels, without a window: labels are
// StepValue apart from the top (Max) of a vertical scale or the left (Min) of a horizontal one,
// each at the pixel its value maps to on the track between the two YOffset margins. A label
// is drawn only where its value lands on a pixel past the last label and within the track.
#include <QString>
#include <vector>

struct TScaleRange {
  float Min = 0.0f;
  float Max = 100.0f;
  float StepValue = 0.0f;
  int YOffset = 0;
  bool Horizontal = false;
};

struct TScaleMark {
  int Pixel = 0;  // y of a vertical scale's tick, x of a horizontal one
  QString Text;
};

struct TScaleMarks {
  std::vector<TScaleMark> Labelled;
  // The tick a vertical scale always draws at the track's end; a horizontal scale has none.
  bool HasClosingTick = false;
  int ClosingTick = 0;
};

// `length` is the control's height (vertical) or width (horizontal).
TScaleMarks ScaleMarks(const TScaleRange& range, int length);

// A value as its label shows it ("%0.0f").
QString ScaleLabelText(float value);

// Left edge of a horizontal scale's label of `textWidth` pixels centred under the tick at
// `tickX`, kept within a control `width` pixels wide.
int HorizontalLabelLeft(int tickX, int textWidth, int width);
