// The "Firmware Update" tab: the loader's report over its "Load" and "Update" buttons.
#include "console/window/FirmwarePage.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/window/controls/ControlTag.h"

// The page only builds its widgets; the commands behind the buttons are handled elsewhere, told
// apart by their Tags.
TFirmwarePage::TFirmwarePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageUpdate"));
  mbUploader = new QPlainTextEdit(this);
  mbUploader->setObjectName(QStringLiteral("mbUploader"));
  mbUploader->setReadOnly(true);
  AdvGlowButton3 = new QPushButton(QStringLiteral("Load"), this);
  AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
  SetTag(AdvGlowButton3, 0);
  AdvGlowButton4 = new QPushButton(QStringLiteral("Update"), this);
  AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));
  SetTag(AdvGlowButton4, 1);
  gbNvramTest = new QGroupBox(this);
  gbNvramTest->setObjectName(QStringLiteral("gbNvramTest"));
  Button2 = new QPushButton(QStringLiteral("Button2"), gbNvramTest);
  Button2->setObjectName(QStringLiteral("Button2"));
  (new QHBoxLayout(gbNvramTest))->addWidget(Button2);
  // The group stays in the button row, right of the stretch, but is hidden, so it takes no space.
  gbNvramTest->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AdvGlowButton3);
  buttons->addWidget(AdvGlowButton4);
  buttons->addStretch(1);
  buttons->addWidget(gbNvramTest);
  auto* page = new QVBoxLayout(this);
  page->addWidget(mbUploader, 1);
  page->addLayout(buttons);

  // The default picker runs a modal open dialog for one existing ".hex" file. It returns the first
  // selected path, or an empty string when the dialog is cancelled. As a std::function member, it
  // can be swapped for one that answers without a window. It captures `this` to parent the dialog,
  // so it must not be called after the page is gone.
  OpenDialog1 = [this] {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("HEX Files (*.hex)"));
    dialog.setDefaultSuffix(QStringLiteral("hex"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
}
