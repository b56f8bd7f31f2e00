/*
 * Paints the label's centred text first, then a border of FBorderWidth pixels in FBorderColor over
 * its edges; a left-button release inside the label emits `clicked`.
 */
#include "console/window/controls/InputLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "console/window/controls/RepaintingSetter.h"

TInputLabel::TInputLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), FBorderColor(Qt::black) {
  setAlignment(Qt::AlignCenter);
}

void TInputLabel::SetBorderColor(const QColor& color) {
  StoreAndRepaint(this, FBorderColor, color);
}

void TInputLabel::SetBorderWidth(int pixels) {
  StoreAndRepaint(this, FBorderWidth, pixels);
}

void TInputLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  QPainter p(this);
  const int w = FBorderWidth;
  // Four strips, top, bottom, left and right: width 2 on a 40x20 label fills rows 0-1 and 18-19
  // and columns 0-1 and 38-39.
  p.fillRect(0, 0, width(), w, FBorderColor);
  p.fillRect(0, height() - w, width(), w, FBorderColor);
  p.fillRect(0, 0, w, height(), FBorderColor);
  p.fillRect(width() - w, 0, w, height(), FBorderColor);
}

void TInputLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}
