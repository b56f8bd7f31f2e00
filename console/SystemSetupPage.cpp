// The system setup's two tabs: the audio inputs and outputs with the audio backup, and the system.
#include "console/SystemSetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLabel* Label(const QString& text, QWidget* parent, const char* name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QComboBox* FixedList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

}  // namespace

TSystemSetupPage::TSystemSetupPage(QObject* parent) : QObject(parent) {
  // Audio input and output, with the audio backup.
  pgProgAudioIO = new QWidget;
  pgProgAudioIO->setObjectName(QStringLiteral("pgProgAudioIO"));
  gbAudioBackup = new QGroupBox(QStringLiteral("Audio backup"), pgProgAudioIO);
  gbAudioBackup->setObjectName(QStringLiteral("gbAudioBackup"));
  cbAudioBackupEnabled = new QCheckBox(QStringLiteral("Audio Backup Enabled"), gbAudioBackup);
  cbAudioBackupEnabled->setObjectName(QStringLiteral("cbAudioBackupEnabled"));
  connect(cbAudioBackupEnabled, &QCheckBox::clicked, this,
          [this] { cbAudioBackupEnabledClick(cbAudioBackupEnabled); });
  lbMainInput = Label(QStringLiteral("Input 1:"), gbAudioBackup, "lbMainInput");
  cbMainAudioInput = FixedList(gbAudioBackup, "cbMainAudioInput");
  lbBackInput = Label(QStringLiteral("Input 2:"), gbAudioBackup, "lbBackInput");
  cbBackAudioInput = FixedList(gbAudioBackup, "cbBackAudioInput");
  cxLabel49 = Label(QStringLiteral("Input 3:"), gbAudioBackup, "cxLabel49");
  cbThirdInput = FixedList(gbAudioBackup, "cbThirdInput");
  auto* backupGrid = new QGridLayout(gbAudioBackup);
  backupGrid->addWidget(cbAudioBackupEnabled, 0, 0, 1, 2);
  backupGrid->addWidget(lbMainInput, 1, 0);
  backupGrid->addWidget(cbMainAudioInput, 1, 1);
  backupGrid->addWidget(lbBackInput, 2, 0);
  backupGrid->addWidget(cbBackAudioInput, 2, 1);
  backupGrid->addWidget(cxLabel49, 3, 0);
  backupGrid->addWidget(cbThirdInput, 3, 1);
  backupGrid->setColumnStretch(1, 1);
  // The MPX decoder of MPX changeover models, beside the backup; the processor page puts the
  // decoder's meters into it.
  gbMpx = new QGroupBox(QStringLiteral("MPX Decoder"), pgProgAudioIO);
  gbMpx->setObjectName(QStringLiteral("gbMpx"));
  auto* mpx = new QVBoxLayout(gbMpx);
  mpx->setContentsMargins(4, 2, 4, 2);
  gbMpx->hide();
  auto* row = new QHBoxLayout;
  row->addWidget(gbAudioBackup, 1, Qt::AlignTop);
  row->addWidget(gbMpx, 0, Qt::AlignTop);
  auto* io = new QVBoxLayout(pgProgAudioIO);
  io->addLayout(row);
  io->addStretch(1);

  pgProcSys = new QWidget;
  pgProcSys->setObjectName(QStringLiteral("pgProcSys"));
  cbRdsEnabled = new QCheckBox(QStringLiteral("RDS Enabled"), pgProcSys);
  cbRdsEnabled->setObjectName(QStringLiteral("cbRdsEnabled"));
  auto* system = new QVBoxLayout(pgProcSys);
  system->addWidget(cbRdsEnabled);
  system->addStretch(1);
}

// The enable rules of the backup controls come with the setup page's editors; until then the
// controls stay as they are.
void TSystemSetupPage::cbAudioBackupEnabledClick(QObject*) {}

void TSystemSetupPage::ClearProcLists() {
  for (QComboBox* list : {cbAnalogProc, cbDigitalProc, cbNetworkProc})
    if (list) list->clear();
}

void TSystemSetupPage::ClearNetworkEditors() {
  for (QLineEdit* editor : {edProcessorIp, edProcessorGateway, edNetMask})
    if (editor) editor->clear();
}

void TSystemSetupPage::ShowRdsEnabled(bool on) {
  if (cbRdsEnabled) cbRdsEnabled->setChecked(on);
}
