#pragma once
// TLampShape: a round lamp filled with its brush colour, as the backup lamps under the input
// bars are drawn. Writing the colour it already has repaints nothing.
#include <QColor>
#include <QWidget>

class TLampShape : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor BrushColor READ BrushColor WRITE SetBrushColor)
 public:
  explicit TLampShape(QWidget* parent = nullptr);

  QColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FBrushColor;
};
