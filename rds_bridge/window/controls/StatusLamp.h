#pragma once
// A status indicator of the bridge's monitor page: a round lamp with its caption beside it. The
// colour is a Windows colour value (0x00BBGGRR); the rim is the same colour at half opacity.
#include <QWidget>

class TStatusLamp : public QWidget {
  Q_OBJECT
  Q_PROPERTY(quint32 Color READ Color)
  Q_PROPERTY(QString Caption READ Caption)
 public:
  explicit TStatusLamp(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

  quint32 Color() const { return colour_; }
  const QString& Caption() const { return caption_; }
  void SetColor(quint32 colour);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  quint32 colour_ = 0x404040;
};

// Fill and rim of a lamp to one colour (the rim at half opacity).
void SetLampColor(TStatusLamp* lamp, quint32 colour);
