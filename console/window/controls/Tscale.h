#pragma once
// TVgl_Scale: the numeric scale drawn beside level bars, a black strip with tick marks and
// value labels ("%0.0f"). Vertical scales put Max at the top, horizontal ones Min at the left.
// Give the scale the same YOffset as the bars it labels so its ticks line up with their tracks.
//
// Setters that take a value ask for a repaint; the drawing happens only in the paint event.
// Min and Max are refused when they would not keep Min < Max, so a caller moving the whole range
// writes first the bound that keeps it (raising: Max first; lowering: Min first).
#include <QColor>
#include <QWidget>

class TVgl_Scale : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor TickColor READ TickColor WRITE SetTickColor)
  Q_PROPERTY(QColor ValueColor READ ValueColor WRITE SetValueColor)
  Q_PROPERTY(QColor BackGround READ BackGround WRITE SetBackGround)
  Q_PROPERTY(int YOffset READ YOffset WRITE SetYOffset)
  Q_PROPERTY(float Min READ Min WRITE SetMin)
  Q_PROPERTY(float Max READ Max WRITE SetMax)
  Q_PROPERTY(float StepValue READ StepValue WRITE SetStepValue)
  Q_PROPERTY(bool Inverted READ Inverted WRITE SetInverted)
  Q_PROPERTY(int TickSize READ TickSize WRITE SetTickSize)
  Q_PROPERTY(int ValueSpace READ ValueSpace WRITE SetValueSpace)
  Q_PROPERTY(bool Horizontal READ Horizontal WRITE SetHorizontal)

 public:
  explicit TVgl_Scale(QWidget* parent = nullptr);

  QColor TickColor() const { return FTickcolor; }
  void SetTickColor(const QColor& color);
  QColor ValueColor() const { return FValueColor; }
  void SetValueColor(const QColor& color);
  // Kept for the settings that carry it; the background is always black.
  QColor BackGround() const { return FBackGround; }
  void SetBackGround(const QColor&) {}
  // Margin in pixels at each end of the track.
  int YOffset() const { return FYoffset; }
  void SetYOffset(int pixels);
  float Min() const { return Fmin; }
  void SetMin(float value);  // taken only below Max
  float Max() const { return Fmax; }
  void SetMax(float value);  // taken only above Min
  // Value distance between two labels.
  float StepValue() const { return Fstep; }
  void SetStepValue(float value);
  // Kept and repainted; the drawing does not use it.
  bool Inverted() const { return Finverted; }
  void SetInverted(bool on);
  int TickSize() const { return FtickSize; }
  void SetTickSize(int pixels);  // taken when >= 0
  // Gap between a tick's end and its label.
  int ValueSpace() const { return FValueSpace; }
  void SetValueSpace(int pixels);  // taken when > 0
  bool Horizontal() const { return FHorizontal; }
  void SetHorizontal(bool on);

  // Saves the scale's picture, its full size, as a bitmap file; false when it cannot be written.
  bool SaveToFile(const QString& fileName);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FTickcolor;
  QColor FValueColor;
  QColor FBackGround;
  int FYoffset = 0;
  float Fmin = 0.0f;
  float Fmax = 100.0f;
  float Fstep = 0.0f;
  bool Finverted = false;
  int FtickSize = 5;
  int FValueSpace = 0;
  bool FHorizontal = false;
};
