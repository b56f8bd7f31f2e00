/*
 * Builds the instant PS window over a TInstantPs model: a grid of TInstantPs::kRows rows (fixed
 * name, PS text, duration) with the send and auto-send controls. The constructor loads the model
 * from path_ and fills every control before connecting any signal, so the initial values never
 * flow back into the model. After that, each edited cell writes its text straight into Model.rows,
 * and the button, checkbox and spin box call the model. SaveConfig writes the model and shows its
 * rows in the grid again.
 */
#include "rds_bridge/window/u_instmessage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnName = 0, kColumnText = 1, kColumnDuration = 2;

// Every cell takes at most 8 characters: the space and "!" to "z".
class PsCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setMaxLength(8);
      // The validator is parented to the editor, so it is deleted with it.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[ !-z]*"), edit));
    }
    return w;
  }
};

}  // namespace

Tfrm_instamessage::Tfrm_instamessage(const QString& folder, QWidget* owner)
    : QWidget(owner, Qt::Window), path_(folder + kInstantPsFile) {
  setObjectName("frm_instamessage");
  setWindowTitle("PS Instant messager");
  resize(592, 454);

  auto* AdvPanel1 = new QWidget(this);
  AdvPanel1->setObjectName("AdvPanel1");
  btSendcurrentSet = new QPushButton("Send current set", AdvPanel1);
  btSendcurrentSet->setObjectName("btSendcurrentSet");
  seAutoSendInterval = new QDoubleSpinBox(AdvPanel1);
  seAutoSendInterval->setObjectName("seAutoSendInterval");
  seAutoSendInterval->setRange(0, 1440);
  seAutoSendInterval->setSingleStep(0.5);
  seAutoSendInterval->setDecimals(2);
  cbAutoSendEnable = new QCheckBox("Use autosend", AdvPanel1);
  cbAutoSendEnable->setObjectName("cbAutoSendEnable");
  cbAutoSendEnable->setToolTip("Check to enable and start autosend");
  auto* top = new QHBoxLayout(AdvPanel1);
  top->addWidget(btSendcurrentSet);
  top->addWidget(new QLabel("Auto send interval (mins)", AdvPanel1));
  top->addWidget(seAutoSendInterval);
  top->addWidget(cbAutoSendEnable);
  top->addStretch();

  // The column order matches kColumnName, kColumnText and kColumnDuration.
  grPS = new QTableWidget(TInstantPs::kRows, 3, this);
  grPS->setObjectName("grPS");
  grPS->setHorizontalHeaderLabels({"", "PS", "Duration (secs)"});
  grPS->verticalHeader()->hide();
  grPS->setItemDelegate(new PsCellDelegate(grPS));
  grPS->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  grPS->horizontalHeader()->setStretchLastSection(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AdvPanel1);
  layout->addWidget(grPS);

  // FormCreate: the file, then the controls with their events not yet bound.
  Model.Load(path_);
  // The name column is set only here; ShowRows replaces just the text and duration cells.
  for (int r = 0; r < TInstantPs::kRows; ++r)
    grPS->setItem(r, kColumnName, new QTableWidgetItem(QStringLiteral("PS%1").arg(r + 1)));
  ShowRows();
  // The value is shown in minutes, so a model value of 90 becomes 1.50.
  seAutoSendInterval->setValue(Model.AutoPsSInterval() / 60.0);
  cbAutoSendEnable->setChecked(Model.AutoPsSend());

  // These are connected only now, because the setValue above would otherwise have sent
  // valueChanged into the model during loading.
  connect(btSendcurrentSet, &QPushButton::clicked, this, [this] { btSendcurrentSetClick(); });
  connect(cbAutoSendEnable, &QCheckBox::clicked, this, [this](bool on) { Model.cbAutoSendEnableClick(on); });
  connect(seAutoSendInterval, &QDoubleSpinBox::valueChanged, this,
          [this](double minutes) { Model.seAutoSendIntervalChange(minutes); });
  connect(grPS, &QTableWidget::cellChanged, this, &Tfrm_instamessage::grPSCellChanged);
}

void Tfrm_instamessage::ShowRows() {
  // Signals are blocked so the rewritten cells do not fire cellChanged and write themselves back
  // into Model.rows.
  const QSignalBlocker block(grPS);
  for (int r = 0; r < TInstantPs::kRows; ++r) {
    grPS->setItem(r, kColumnText, new QTableWidgetItem(Model.rows[r].text));
    grPS->setItem(r, kColumnDuration, new QTableWidgetItem(Model.rows[r].duration));
  }
}

void Tfrm_instamessage::grPSCellChanged(int row, int column) {
  // Every cell has an item from construction on, so item() is not null here; edits to the name
  // column are read but not stored.
  const QString text = grPS->item(row, column)->text();
  if (column == kColumnText) Model.rows[row].text = text;
  if (column == kColumnDuration) Model.rows[row].duration = text;
}

void Tfrm_instamessage::btSendcurrentSetClick() {
  Model.btSendcurrentSetClick();
}

bool Tfrm_instamessage::SaveConfig() {
  const QString error = Model.SaveConfig(path_);
  ShowRows();  // a duration cell without a whole number now reads 0
  // Without an OnNotSaved handler, a failure shows only in the return value.
  if (!error.isEmpty() && OnNotSaved) OnNotSaved(path_, error);
  return error.isEmpty();
}

void Tfrm_instamessage::closeEvent(QCloseEvent* event) {
  // The window closes even when the save fails.
  SaveConfig();
  QWidget::closeEvent(event);
}
