/*
 * Draws a numeric scale widget and can save its picture as a bitmap file. The setters store a
 * value and ask for a repaint, but refuse values that would break Min < Max, a negative tick size
 * or a value space of zero or less. paintEvent fills the widget black, gets the labelled positions
 * along its length from ScaleMarks, and draws a tick and a label at each one, plus a closing tick
 * when ScaleMarks reports one.
 */
#include "console/window/controls/Tscale.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "console/core/meters/ScaleMarks.h"
#include "console/window/controls/RepaintingSetter.h"
#include "platform/WholeFileWrite.h"
#include "platform/WinColor.h"

TVgl_Scale::TVgl_Scale(QWidget* parent)
    : QWidget(parent),
      FTickcolor(ColorFromWin(0xFFFFFF)),
      FValueColor(ColorFromWin(0xFFFFFF)),
      FBackGround(ColorFromWin(0)) {
  // Anchored on all four sides: the scale grows with the space it is given.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVgl_Scale::SetTickColor(const QColor& color) {
  StoreAndRepaint(this, FTickcolor, color);
}

void TVgl_Scale::SetValueColor(const QColor& color) {
  StoreAndRepaint(this, FValueColor, color);
}

void TVgl_Scale::SetYOffset(int pixels) {
  StoreAndRepaint(this, FYoffset, pixels);
}

void TVgl_Scale::SetMin(float value) {
  // The negated test also refuses NaN, because every comparison with NaN is false.
  if (!(value < Fmax)) return;
  Fmin = value;
  update();
}

void TVgl_Scale::SetMax(float value) {
  if (!(value > Fmin)) return;
  Fmax = value;
  update();
}

// No check here: a step of 0, which is the default, is stored as it is.
void TVgl_Scale::SetStepValue(float value) {
  Fstep = value;
  update();
}

void TVgl_Scale::SetInverted(bool on) {
  StoreAndRepaint(this, Finverted, on);
}

void TVgl_Scale::SetTickSize(int pixels) {
  // An equal size asks for no repaint, and a negative size is ignored.
  if (pixels == FtickSize || pixels < 0) return;
  FtickSize = pixels;
  update();
}

void TVgl_Scale::SetValueSpace(int pixels) {
  if (pixels <= 0) return;
  FValueSpace = pixels;
  update();
}

void TVgl_Scale::SetHorizontal(bool on) {
  StoreAndRepaint(this, FHorizontal, on);
}

bool TVgl_Scale::SaveToFile(const QString& fileName) {
  QImage picture(size(), QImage::Format_RGB32);
  render(&picture);
  // Made in memory first, so the file is replaced whole or not at all.
  QByteArray bitmap;
  QBuffer buffer(&bitmap);
  buffer.open(QIODevice::WriteOnly);
  // False when BMP encoding fails or when ReplaceFileWhole returns a non-empty text, which the
  // code treats as failure.
  return picture.save(&buffer, "BMP") && ReplaceFileWhole(fileName, bitmap).isEmpty();
}

void TVgl_Scale::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The whole rectangle must be filled because of WA_OpaquePaintEvent. FBackGround is never used
  // here.
  p.fillRect(rect(), Qt::black);
  p.setPen(FValueColor);
  const QFontMetrics metrics(font());
  // A vertical label is centred on its tick. With a line height of 16, halfText is 8, so a tick at
  // pixel 100 gets a label whose top is at 92.
  const int halfText = metrics.height() / 2;
  const TScaleRange range{Fmin, Fmax, Fstep, FYoffset, FHorizontal};
  const TScaleMarks marks = ScaleMarks(range, FHorizontal ? width() : height());
  // Ticks are FtickSize pixels long from the strip's edge; labels are placed by their top-left
  // corner.
  for (const TScaleMark& mark : marks.Labelled) {
    QPoint labelTopLeft;
    if (FHorizontal) {
      const int textWidth = metrics.horizontalAdvance(mark.Text);
      p.fillRect(mark.Pixel, 0, 1, FtickSize, FTickcolor);
      // A horizontal label starts below the tick. A tick size of 5 and a value space of 3 put its
      // top at y 8.
      labelTopLeft = QPoint(HorizontalLabelLeft(mark.Pixel, textWidth, width()), FtickSize + FValueSpace);
    } else {
      p.fillRect(0, mark.Pixel, FtickSize, 1, FTickcolor);
      labelTopLeft = QPoint(FtickSize + FValueSpace, mark.Pixel - halfText);
    }
    // drawText takes a baseline, so the ascent is added to the label's top-left corner.
    p.drawText(labelTopLeft + QPoint(0, metrics.ascent()), mark.Text);
  }
  if (marks.HasClosingTick) p.fillRect(0, marks.ClosingTick, FtickSize, 1, FTickcolor);
}
