// The "Firmware Update" tab: the loader's report over its "Load" and "Update" buttons.
#include "console/FirmwarePage.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The read-only report takes the page's height above a row of the two buttons, which the trailing
// stretch keeps at the left. Each widget's object name is the same as its member name.
TFirmwarePage::TFirmwarePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageUpdate"));
  mbUploader = new QPlainTextEdit(this);
  mbUploader->setObjectName(QStringLiteral("mbUploader"));
  mbUploader->setReadOnly(true);
  AdvGlowButton3 = new QPushButton(QStringLiteral("Load"), this);
  AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
  AdvGlowButton4 = new QPushButton(QStringLiteral("Update"), this);
  AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AdvGlowButton3);
  buttons->addWidget(AdvGlowButton4);
  buttons->addStretch(1);
  auto* page = new QVBoxLayout(this);
  page->addWidget(mbUploader, 1);
  page->addLayout(buttons);
}
