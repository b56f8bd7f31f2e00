/*
 * Paints a fixed-size lamp and its caption beside it. The lamp is a radial gradient from a lighter
 * tint to the colour, with a half-transparent rim. SetColor repaints only when the value changes.
 */
#include "rds_bridge/window/controls/StatusLamp.h"

#include <QPainter>

#include "platform/WinColor.h"

namespace {
constexpr int kLampSize = 16;
constexpr int kGap = 5;
}  // namespace

TStatusLamp::TStatusLamp(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  setObjectName(objectName);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TStatusLamp::SetColor(quint32 colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

QSize TStatusLamp::sizeHint() const {
  // Width is the 16 px lamp, the 5 px gap, the caption and 2 spare; for example, a 40 px caption
  // in a 14 px high font gives 63 x 18.
  return {kLampSize + kGap + fontMetrics().horizontalAdvance(caption_) + 2,
          qMax(kLampSize, fontMetrics().height()) + 2};
}

void TStatusLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fill = ColorFromWin(colour_);
  QColor rim = fill;
  rim.setAlphaF(0.5);
  // A 14 px circle, centred vertically; the highlight below sits 3 px up and left of its centre.
  const QRectF lamp(1.5, (height() - kLampSize) / 2.0 + 0.5, kLampSize - 2, kLampSize - 2);
  p.setPen(QPen(rim, 2));
  QRadialGradient shine(lamp.center() - QPointF(3, 3), kLampSize);
  shine.setColorAt(0, fill.lighter(160));
  shine.setColorAt(1, fill);
  p.setBrush(shine);
  p.drawEllipse(lamp);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(kLampSize + kGap, 0, width() - kLampSize - kGap, height()),
             Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

// A null lamp is ignored.
void SetLampColor(TStatusLamp* lamp, quint32 colour) {
  if (lamp) lamp->SetColor(colour);
}
