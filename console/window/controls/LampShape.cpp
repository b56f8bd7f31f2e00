/*
 * Paints an antialiased circle filled with the brush colour and outlined by a 1-pixel black pen;
 * the half-pixel inset keeps the outline inside the widget.
 */
#include "console/window/controls/LampShape.h"

#include <QPainter>

#include "console/window/controls/RepaintingSetter.h"

TLampShape::TLampShape(QWidget* parent) : QWidget(parent), FBrushColor(Qt::black) {}

void TLampShape::SetBrushColor(const QColor& color) {
  StoreAndRepaint(this, FBrushColor, color);
}

void TLampShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(FBrushColor);
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
