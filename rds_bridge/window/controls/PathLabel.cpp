/*
 * Keeps the whole text in full_ and the tooltip, and shows it elided in the middle to the width
 * again after each new text and each resize.
 */
#include "rds_bridge/window/controls/PathLabel.h"

TPathLabel::TPathLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TPathLabel::SetFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  Elide();
}

void TPathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void TPathLabel::Elide() {
  setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, qMax(0, width() - 2)));
}
