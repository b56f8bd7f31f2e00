#include "console/window/controls/TBarPbox.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

#include "console/window/controls/BarPboxAccessible.h"
#include "console/window/controls/BarTicker.h"
#include "console/window/controls/RepaintingSetter.h"
#include "platform/WinColor.h"

Vgl_ProgressBarBox::Vgl_ProgressBarBox(TBarTicker& ticker, QWidget* parent)
    : QWidget(parent),
      ticker_(&ticker),
      FHiddenColor(ColorFromWin(0)),
      FColor(ColorFromWin(0xF2BC00)),
      FbackGround(ColorFromWin(0)) {
  InstallBarPboxAccessible();
  resize(128, 8);
}

Vgl_ProgressBarBox::~Vgl_ProgressBarBox() {
  if (ticker_) ticker_->Leave(this);
}

bool Vgl_ProgressBarBox::TimerRunning() const {
  return ticker_ && ticker_->Has(this);
}

void Vgl_ProgressBarBox::Apply(const TBarStep& step) {
  if (ticker_ && step.Tick == TBarTick::Start) ticker_->Join(this);
  if (ticker_ && step.Tick == TBarTick::Stop) ticker_->Leave(this);
  if (step.Repaint) update();
}

TBarShape Vgl_ProgressBarBox::Shape() const {
  return {width(), height(), FYoffset, Fborder, FInverted};
}

int Vgl_ProgressBarBox::Length(int position) const {
  return BarLength(position, Min(), Max(), Shape().TrackLength());
}

void Vgl_ProgressBarBox::RepaintChange(int fromDelta, int toDelta) {
  // A hidden bar is one rectangle whatever its values.
  if (FHidden) return;
  const QRect changed = TrackChange(Shape(), fromDelta, toDelta);
  if (changed.isValid()) update(changed);
}

void Vgl_ProgressBarBox::NotifyValue() {
  if (!isVisible()) return;
  QAccessibleValueChangeEvent event(this, Position());
  QAccessible::updateAccessibility(&event);
}

void Vgl_ProgressBarBox::SetHiddenColor(const QColor& color) {
  StoreAndRepaint(this, FHiddenColor, color);
}

void Vgl_ProgressBarBox::SetHidden(bool on) {
  StoreAndRepaint(this, FHidden, on);
}

void Vgl_ProgressBarBox::SetPeak(bool on) {
  Apply(meter_.SetPeak(on));
}

void Vgl_ProgressBarBox::SetMax(int value) {
  if (meter_.SetMax(value)) update();
}

void Vgl_ProgressBarBox::SetMin(int value) {
  if (meter_.SetMin(value)) update();
}

void Vgl_ProgressBarBox::SetPosition(int value) {
  const int before = Position();
  if (!meter_.SetPosition(value)) return;
  RepaintChange(Length(before), Length(Position()));
  NotifyValue();
}

void Vgl_ProgressBarBox::SetColor(const QColor& color) {
  StoreAndRepaint(this, FColor, color);
}

void Vgl_ProgressBarBox::SetYOffset(int pixels) {
  StoreAndRepaint(this, FYoffset, pixels);
}

void Vgl_ProgressBarBox::SetBackGround(const QColor& color) {
  StoreAndRepaint(this, FbackGround, color);
}

void Vgl_ProgressBarBox::SetInverted(bool on) {
  FInverted = on;
  update();
}

void Vgl_ProgressBarBox::SetBorderWidth(int pixels) {
  StoreAndRepaint(this, Fborder, pixels);
}

void Vgl_ProgressBarBox::TimerTick() {
  const int before = Position();
  const int peakBefore = PeakDelta();
  TBarStep step = meter_.Tick();
  const bool changed = step.Repaint;
  step.Repaint = false;
  Apply(step);
  if (!changed) return;
  // The paint this change asks for would first take a bar reaching above the fallen marker as a
  // new peak and put the marker back. That is done here, so that a marker put back where it was
  // (or one not drawn) asks for no paint at all.
  if (!FHidden && isVisible() && !rect().isEmpty()) Apply(meter_.Painted(Length(Position())));
  RepaintChange(Length(before), Length(Position()));
  if (Peak()) RepaintChange(peakBefore, PeakDelta());
  if (Position() != before) NotifyValue();
}

void Vgl_ProgressBarBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (FHidden) {
    p.fillRect(rect(), FHiddenColor);
    return;
  }
  // A repaint may ask for no more than the strip that changed: every part is drawn that
  // reaches into it, and the painter keeps to it.
  const TBarShape shape = Shape();
  const int delta = Length(Position());
  Apply(meter_.Painted(delta));
  const TBarLayout parts = LayoutBar(shape, delta, meter_.PeakDelta());

  // Empty rectangles (a bar of length 0, borders as wide as the control) draw nothing.
  const QRect asked = event->rect();
  const auto fill = [&p, &asked](const QRect& r, const QColor& color) {
    if (r.isValid() && r.intersects(asked)) p.fillRect(r, color);
  };
  fill(parts.Bar, FColor);
  fill(parts.Empty, FbackGround);
  // The lines are filled as the rectangles their pens cover: stroking them costs far more.
  if (Peak()) fill(LinePixels(parts.PeakMarker, 2), FColor);
  fill(parts.StartCap, FHiddenColor);
  fill(parts.EndCap, FHiddenColor);
  const int frameWidth = std::max(Fborder + 1, 0);
  fill(LinePixels(parts.SideA, frameWidth), FHiddenColor);
  fill(LinePixels(parts.SideB, frameWidth), FHiddenColor);
}
