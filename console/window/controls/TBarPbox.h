#pragma once
// Vgl_ProgressBarBox: the console's painted level bar, with a peak marker that holds and then
// falls back, an optional automatic decay of the position and end caps framing the track.
// Vertical unless wider than high; the bar grows from the top or left, or from the bottom or
// right when Inverted.
//
// The bar's 20 ms tick runs on the main thread, so it never meets a paint halfway: a paint that
// finds a new peak (and Peak := true) starts it, and it stops itself once the bar is at rest
// (hold over, marker back at the track's start, no auto decay). The bars of a window share its
// ticker (TBarTicker), so their repaints come together. Setters only ask for a repaint;
// many position changes between two paints cost one paint. A new position or a falling marker
// asks only for the strip of track it changes, and nothing when no pixel changes (a marker not
// drawn, or one that falls onto the bar and is put straight back). The arithmetic lives in
// TBarMeter and BarGeometry, which need no window.
//
// Assistive technology reads the bar as a progress bar: its value is Position in Min..Max.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include "console/core/meters/BarGeometry.h"
#include "console/core/meters/BarMeter.h"

class TBarTicker;

class Vgl_ProgressBarBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor HiddenColor READ HiddenColor WRITE SetHiddenColor)
  Q_PROPERTY(bool Hidden READ Hidden WRITE SetHidden)
  Q_PROPERTY(bool AutoDecay READ AutoDecay WRITE SetAutoDecay)
  Q_PROPERTY(int AutoDecaySpeed READ AutoDecaySpeed WRITE SetAutoDecaySpeed)
  Q_PROPERTY(int AutoDecayHoldTime READ AutoDecayHoldTime WRITE SetAutoDecayHoldTime)
  Q_PROPERTY(int PeakHold READ PeakHold WRITE SetPeakHold)
  Q_PROPERTY(bool Peak READ Peak WRITE SetPeak)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Position READ Position WRITE SetPosition)
  Q_PROPERTY(QColor Color READ Color WRITE SetColor)
  Q_PROPERTY(int YOffset READ YOffset WRITE SetYOffset)
  Q_PROPERTY(QColor BackGround READ BackGround WRITE SetBackGround)
  Q_PROPERTY(bool Inverted READ Inverted WRITE SetInverted)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

 public:
  // The bar ticks on `ticker`, the one of the window that shows it.
  explicit Vgl_ProgressBarBox(TBarTicker& ticker, QWidget* parent = nullptr);
  ~Vgl_ProgressBarBox() override;

  // Colour of the frame and end caps, and of the whole control while Hidden.
  QColor HiddenColor() const { return FHiddenColor; }
  void SetHiddenColor(const QColor& color);
  // When set the control is one rectangle in HiddenColor (it stays visible; the peak state does
  // not change meanwhile).
  bool Hidden() const { return FHidden; }
  void SetHidden(bool on);
  // Writing AutoDecay neither starts nor stops the tick.
  bool AutoDecay() const { return meter_.AutoDecay(); }
  void SetAutoDecay(bool on) { meter_.SetAutoDecay(on); }
  // Milliseconds per decay step, as written.
  int AutoDecaySpeed() const { return meter_.AutoDecaySpeed(); }
  void SetAutoDecaySpeed(int ms) { meter_.SetAutoDecaySpeed(ms); }
  // Milliseconds the position holds after a rise before it decays.
  int AutoDecayHoldTime() const { return meter_.AutoDecayHoldTime(); }
  void SetAutoDecayHoldTime(int ms) { meter_.SetAutoDecayHoldTime(ms); }
  // Milliseconds the peak marker holds before it falls.
  int PeakHold() const { return meter_.PeakHold(); }
  void SetPeakHold(int ms) { meter_.SetPeakHold(ms); }
  bool Peak() const { return meter_.Peak(); }
  void SetPeak(bool on);
  int Max() const { return meter_.Max(); }
  void SetMax(int value);
  int Min() const { return meter_.Min(); }
  void SetMin(int value);
  int Position() const { return meter_.Position(); }
  void SetPosition(int value);
  // Colour of the bar and of the peak marker.
  QColor Color() const { return FColor; }
  void SetColor(const QColor& color);
  // Pixels at each end of the track taken by the end caps.
  int YOffset() const { return FYoffset; }
  void SetYOffset(int pixels);
  // Colour of the empty part of the track.
  QColor BackGround() const { return FbackGround; }
  void SetBackGround(const QColor& color);
  bool Inverted() const { return FInverted; }
  void SetInverted(bool on);
  int BorderWidth() const { return Fborder; }
  void SetBorderWidth(int pixels);

  // The marker's distance from the track's start and the bar's length at the last paint.
  int PeakDelta() const { return meter_.PeakDelta(); }
  int BarDelta() const { return meter_.BarDelta(); }
  bool TimerRunning() const;
  // The work of one tick; the bar's timer calls it, tests may call it by hand.
  void TimerTick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Apply(const TBarStep& step);
  TBarShape Shape() const;
  // The bar's length in pixels for a position.
  int Length(int position) const;
  // Asks for a repaint of what moving the bar's end or marker between two distances changes.
  void RepaintChange(int fromDelta, int toDelta);
  // Tells assistive technology the position changed.
  void NotifyValue();

  // Guarded: a window's ticker may go before the bars it deletes.
  QPointer<TBarTicker> ticker_;
  TBarMeter meter_;
  QColor FHiddenColor;
  bool FHidden = false;
  QColor FColor;
  int FYoffset = 0;
  QColor FbackGround;
  bool FInverted = false;
  int Fborder = 1;
};
