// The "Firmware Update" page: the loader's report and its two commands. Its tab stays hidden.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/Unit1.h"

// Each call creates a new page and overwrites pageUpdate, mbUploader and both buttons with it; the
// report is read-only, so only code writes to it.
QWidget* TForm1::BuildFirmwarePage() {
  pageUpdate = new QWidget;
  pageUpdate->setObjectName(QStringLiteral("pageUpdate"));
  mbUploader = new QPlainTextEdit(pageUpdate);
  mbUploader->setObjectName(QStringLiteral("mbUploader"));
  mbUploader->setReadOnly(true);
  AdvGlowButton3 = new QPushButton(QStringLiteral("Load"), pageUpdate);
  AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
  AdvGlowButton4 = new QPushButton(QStringLiteral("Update"), pageUpdate);
  AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AdvGlowButton3);
  buttons->addWidget(AdvGlowButton4);
  buttons->addStretch(1);
  auto* page = new QVBoxLayout(pageUpdate);
  // Stretch factor 1 gives the report all spare height; the button row keeps its natural height,
  // and its trailing stretch pushes both buttons to the left.
  page->addWidget(mbUploader, 1);
  page->addLayout(buttons);
  return pageUpdate;
}
