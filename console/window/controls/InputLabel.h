#pragma once
// TInputLabel: a label under a pair of input bars ("ANA", "DIG", "NET", "MPX") with a border of
// its own colour, which the audio backup status sets, and the backup mark that goes with it. Its
// text colour tells whether the input is on air. A left click on it is `clicked`.
#include <QColor>
#include <QLabel>

class TInputLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
 public:
  TInputLabel(const QString& text, QWidget* parent = nullptr);

  QColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(const QColor& color);
  // 1, or 2 for the thick border of the changeover layout.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int pixels);
  // A backup slot names this input.
  bool BackupMark = false;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor FBorderColor;
  int FBorderWidth = 1;
};
