// The destination-preset dialog: a caption panel, the user presets, OK and Cancel.
#include "console/window/DestPresetDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "console/window/MessageDlg.h"

// The dialog has a fixed 260×300 size and a single-selection list; the list's entries are filled
// in from outside.
TfrmDestPreset::TfrmDestPreset(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDestPreset"));
  setWindowTitle(QStringLiteral("Select destination preset"));
  auto* captionPanel = new QFrame(this);
  captionPanel->setFrameShape(QFrame::StyledPanel);
  cxLabel1 = new QLabel(QStringLiteral("Select destination preset"), captionPanel);
  cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
  cxLabel1->setAlignment(Qt::AlignCenter);
  (new QHBoxLayout(captionPanel))->addWidget(cxLabel1);
  lvPresetName = new QListWidget(this);
  lvPresetName->setObjectName(QStringLiteral("lvPresetName"));
  lvPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
  cxButton2 = new QPushButton(QStringLiteral("OK"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton1 = new QPushButton(QStringLiteral("Cancel"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  // OK goes through cxButton2Click, which checks for a choice, while Cancel ends the dialog at
  // once with 7.
  connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(cxButton2); });
  connect(cxButton1, &QPushButton::clicked, this, [this] { done(7); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cxButton2);
  buttons->addWidget(cxButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(captionPanel);
  layout->addWidget(lvPresetName, 1);
  layout->addLayout(buttons);
  setFixedSize(260, 300);
}

// The sender is not used. Without a selected row, the warning is shown and done() is skipped, so
// exec() keeps running.
void TfrmDestPreset::cxButton2Click(QObject*) {
  if (SelectedPosition() < 0) {
    MessageDlg(this, QStringLiteral("Please select a destination preset"), TMsgDlgType::mtWarning, mbOK);
    return;
  }
  done(1);
}

// In single selection mode at most one item is selected, so the first item of the selection is the
// choice.
int TfrmDestPreset::SelectedPosition() const {
  const QList<QListWidgetItem*> selected = lvPresetName->selectedItems();
  return selected.isEmpty() ? -1 : lvPresetName->row(selected.first());
}

// Clearing the current item as well as the selection keeps a focus mark from standing in for a
// choice. The dialog is moved before the base handler runs, so it shows up already centred.
// Because rect() has the fixed size, the top-left corner is the screen's centre minus half the
// dialog. Without a screen, the position is left unchanged.
void TfrmDestPreset::showEvent(QShowEvent* event) {
  lvPresetName->clearSelection();
  lvPresetName->setCurrentItem(nullptr);
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}
