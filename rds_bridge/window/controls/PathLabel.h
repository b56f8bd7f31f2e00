#pragma once
// A label that shows a file path shortened in the middle ("/srv/.../now.xml") when it is wider
// than the label; FullText() keeps the whole text.
#include <QLabel>

class TPathLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString FullText READ FullText)
 public:
  explicit TPathLabel(QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString full_;
};
