// The reads of device data: Read Coder, the RDS page reads, the information read and the
// processor read; the item reader's start and end handlers that bracket every read (polling
// timer, answer mode, controls, status text, countdown); the abort command and its question; the
// status handlers shared with the block writer and the firmware loader; the page-change handlers.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

#include "console/MessageDlg.h"
#include "console/MessageSet.h"
#include "console/StringGrid.h"
#include "console/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"

namespace {

// One row per item type: the status-bar text shown while it is read and the number of answers the
// read expects, looked up by ItemGetStart.
struct TReadStart {
  int type;
  const char* status;
  int itemsToRead;
};
// Types absent here (meters, backup status and the other polls) leave the status text and
// ItemsToRead as they were when their read starts.
constexpr TReadStart kReadStarts[] = {
    {itInfo, "Reading Infos", 1},
    {itAfList, "Reading AF Lists", kAfListCount},
    {itPsName, "Reading PS names", kPsCount},
    {itRadioText, "Reading Radiotext", kRtCount},
    {itFlags, "Reading Flags", 1},
    {itPreset, "Reading presets", kPresetCount},
    {itSetup, "Reading Processor Setup", 1},
};

// Clears columns 1 and 2 of rows 1 to `rows`; row 0 and column 0 keep their contents.
void EmptyTextRows(TStringGrid* grid, int rows) {
  for (int r = 1; r <= rows; ++r) {
    grid->SetCells(1, r, QString());
    grid->SetCells(2, r, QString());
  }
}

}  // namespace

// The four RDS read and write buttons share one handler, which tells them apart by the sender's
// tag.
void TForm1::BindTransferCommands() {
  for (QPushButton* b : {btInfo, btRead, btWrite, btWriteModified})
    connect(b, &QPushButton::clicked, this, [this, b] { btReadClick(b); });
  connect(btReadCoder, &QPushButton::clicked, this, [this] { btReadCoderClick(btReadCoder); });
  connect(btReadProcessor, &QPushButton::clicked, this, [this] { btReadProcessorClick(btReadProcessor); });
  connect(btAbort, &QPushButton::clicked, this, [this] { btAbortClick(btAbort); });
  connect(btMnuAbort, &QAction::triggered, this, [this] { btAbortClick(btMnuAbort); });
  connect(btChangePasscodeC, &QAction::triggered, this,
          [this] { mnuChangePasscodeClick(btChangePasscodeC); });
  connect(pcProcessor, &QTabWidget::currentChanged, this, [this] { pcProcessorChange(pcProcessor); });
  connect(procTimer, &QTimer::timeout, this, [this] { procTimerTimer(); });
}

// ---- the item reader's handlers ------------------------------------------------------------

void TForm1::ItemGetStart(int itemType, int) {
  // The polling timer stays stopped from the start of each read until ItemGetEnd, so no keep-alive
  // is sent in between.
  procTimer->stop();
  TransferError = false;
  SetRxMode(true);
  SetControlsEnabled(false);
  Vacomm1->ReadText();
  // Each answer frame ends with '>', so the connection hands over one frame per event.
  Vacomm1->SetEventChar('>');
  // The records this read refills are emptied first, so entries that no answer brings back do not
  // keep stale values.
  switch (itemType) {
    case itInfo:
      lbProcInfo->clear();
      break;
    case itAfList:
      for (TAfListRecord& list : AfLists) list.AfNames.fill(QByteArray());
      break;
    case itPsName:
      EmptyTextRows(grPS, kPsCount);
      break;
    case itRadioText:
      EmptyTextRows(grRT, kRtCount);
      break;
    case itPreset:
      lvPresetName->clear();
      for (TPresetSlot& slot : Presets) slot = TPresetSlot{};
      // The three combo boxes are found by object name; any that does not exist is skipped.
      for (const char* name : {"cbAnalogProc", "cbDigitalProc", "cbNetworkProc"})
        if (auto* c = findChild<QComboBox*>(QLatin1String(name))) c->clear();
      break;
    default:
      break;
  }
  // The scan does not stop at a match, so the last matching row wins.
  for (const TReadStart& s : kReadStarts)
    if (s.type == itemType) {
      sBarText->setText(QLatin1String(s.status));
      ItemsToRead = s.itemsToRead;
    }
  // An abort is possible only between this point and ItemGetEnd, which withdraws it first.
  Getter->SetCanBeAborted(true);
}

void TForm1::ItemGetEnd(int itemType, bool getResult) {
  Getter->SetCanBeAborted(false);
  sBarText->clear();
  sBarProgress->setValue(0);
  procTimer->start();
  // TransferError holds the result of the last read only; each sequence checks it right after the
  // read it cares about.
  TransferError = !getResult;
  SetControlsEnabled(true);
  // GotInfo turns true only here, on a successful information read; RdsRead and the timer's
  // keep-alive depend on it.
  if (getResult && itemType == itInfo) SetGotInfo(true);
}

// btAbort is not in this list, so it stays usable while the controls are disabled for a read.
void TForm1::SetControlsEnabled(bool value) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{gbRdsPageCmds, btReadCoder, btProgramCoder, btInfo, File1,
                                       AdvGlowButton3, AdvGlowButton4, cbSerialPort, gbProcCmds, btUpdateSID})
    w->setEnabled(value);
}

// ---- abort and status -------------------------------------------------------------------------

void TForm1::btAbortClick(QObject*) {
  // Fcanabort is cleared before the abort request; in this file only AskAbort sets it true, and
  // the read sequences stop when they find it set.
  Fcanabort = false;
  Getter->DoAbort();
  Communicator->SetAbortRq(true);
}

void TForm1::AskAbort(QObject*, bool& canAbort) {
  // AbortSilently skips the question, and it is reset below, so only one abort is granted without
  // asking.
  canAbort = AbortSilently || MessageDlg(this, QStringLiteral("Abort operation ?"),
                                         TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
  Fcanabort = canAbort;
  AbortSilently = false;
}

void TForm1::CommRetry(QObject*) {
  sBarText->setText(QStringLiteral("Retry"));
}

void TForm1::CommError(QObject* sender) {
  // A sender other than the block writer gives -1 and so "Error unknown".
  const auto* writer = qobject_cast<TCommunicator*>(sender);
  const int error = writer ? writer->LastError() : -1;
  sBarText->setText(error == TCommunicator::kNoCr          ? QStringLiteral("Error NoAnswer")
                    : error == TCommunicator::kNakReceived ? QStringLiteral("Error NAK")
                                                           : QStringLiteral("Error unknown"));
}

void TForm1::OnProgress(QObject*, int progress) {
  sBarProgress->setValue(progress);
}

// ---- single reads -------------------------------------------------------------------------------

void TForm1::ReadInfo() {
  // The passcode goes out with -1 before every information read.
  SendPassCode(-1);
  Getter->GetItem(*Vacomm1, {}, itInfo, 1);
}

void TForm1::ReadAfLists() {
  Getter->GetItem(*Vacomm1, {}, itAfList, kAfListCount);
}
void TForm1::ReadRadioTexts() {
  Getter->GetItem(*Vacomm1, {}, itRadioText, kRtCount);
}
void TForm1::ReadPsNames() {
  Getter->GetItem(*Vacomm1, {}, itPsName, kPsCount);
}
void TForm1::ReadFlags() {
  Getter->GetItem(*Vacomm1, {}, itFlags, 1);
}
void TForm1::ReadPresets() {
  Getter->GetItem(*Vacomm1, {}, itPreset, kPresetCount);
}

void TForm1::ReadSetup() {
  // The setup record is zeroed first, so fields that no answer fills read as 0.
  SystemSetup = TSetupRecord{};
  Getter->GetItem(*Vacomm1, msgset::SetupReadArgs(), itSetup, 0);
}

// ---- commands -------------------------------------------------------------------------------

void TForm1::btReadClick(QObject* sender) {
  // Refused while the port is closed or another transfer runs; the scope guard undoes the depth
  // count on every return path.
  if (!Vacomm1->Active() || TransferRunning()) return;
  ++FTransferDepth;
  const auto done = qScopeGuard([this] { --FTransferDepth; });
  // Tags: 0 reads the current RDS page, 1 and 128 write it (the tag goes on to RdsWrite), 256
  // reads the information. Any answer other than No starts the write.
  switch (TagOf(sender)) {
    case 0:
      RdsRead(TagOf(pcRdsPages->currentWidget()));
      break;
    case 1:
    case 128:
      if (MessageDlg(this, QStringLiteral("Write current parameters?"), TMsgDlgType::mtConfirmation,
                     mbYes | mbNo) != mrNo)
        RdsWrite(TagOf(pcRdsPages->currentWidget()), TagOf(sender));
      break;
    case 256:
      RdsRead(0);
      break;
    default:
      break;
  }
}

void TForm1::RdsRead(int item) {
  // The controls are re-enabled at the end whatever the reads returned.
  if (!CheckPortOpen()) return;
  SetRxMode(true);
  Vacomm1->ReadText();
  Vacomm1->SetEventChar('>');
  SetControlsEnabled(false);
  switch (item) {
    case 0:
      ReadInfo();
      break;
    case 1:
      ReadAfLists();
      break;
    case 2:
      ReadPsNames();
      break;
    case 3:
      ReadRadioTexts();
      break;
    case 4:
      // Page 4 needs the information record first, so it is read when none has been received yet.
      if (!GotInfo()) ReadInfo();
      ReadFlags();
      break;
    default:
      break;
  }
  SetControlsEnabled(true);
}

void TForm1::btReadCoderClick(QObject* sender) {
  if (TransferRunning()) return;
  ++FTransferDepth;
  const auto done = qScopeGuard([this] { --FTransferDepth; });
  if (!CheckPortOpen()) return;
  // A null sender is a call from code: no question, and the device view is reset instead of the
  // RDS cleanup.
  if (sender) {
    if (MessageDlg(this, QStringLiteral("Read all parameters ?\r\nAll not saved data will be lost"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo)
      return;
    RdsCleanup();
  } else {
    ResetDeviceView();
  }

  SetControlsEnabled(false);
  TransferError = false;
  ReadInfo();
  // An abort is checked before the error, so an aborted read ends without an error message.
  if (Fcanabort) return ReadCoderFailed();
  if (!GotInfo() || TransferError) {
    MessageDlg(this, QStringLiteral("Communication error getting info"), TMsgDlgType::mtError, mbOK);
    return ReadCoderFailed();
  }
  // InfoAction 1 closes the window instead of reading further.
  if (InfoAction == 1) {
    close();
    return;
  }
  // With an RDS coder all four RDS items are read; without one only the flags.
  if (HasRdsCoder()) {
    if (!ReadAllRds()) return ReadCoderFailed();
  } else {
    TransferError = false;
    ReadFlags();
    if (TransferError) {
      MessageDlg(this, QStringLiteral("Communication error getting flags"), TMsgDlgType::mtError, mbOK);
      return ReadCoderFailed();
    }
  }
  ReadProcessor();
  // On success the first AF list is selected and shown.
  lbLists->setCurrentRow(0);
  lbListsItemClick(0);
  SetControlsEnabled(true);
}

void TForm1::ReadCoderFailed() {
  // Clearing Fcanabort keeps a granted abort from stopping the next sequence as well.
  Fcanabort = false;
  ResetDeviceView();
  SetControlsEnabled(true);
}

// Runs the steps in order and stops at the first that fails: false without a message after an
// abort, false after the step's error message on a transfer error.
bool TForm1::ReadAllRds() {
  struct Step {
    void (TForm1::*read)();
    const char* error;
  };
  static constexpr Step kSteps[] = {
      {&TForm1::ReadAfLists, "Communication error getting AfLists"},
      {&TForm1::ReadRadioTexts, "Communication error getting RadioText"},
      {&TForm1::ReadPsNames, "Communication error getting PSN"},
      {&TForm1::ReadFlags, "Communication error getting flags"},
  };
  for (const Step& step : kSteps) {
    (this->*step.read)();
    if (Fcanabort) return false;
    if (TransferError) {
      MessageDlg(this, QLatin1String(step.error), TMsgDlgType::mtError, mbOK);
      return false;
    }
  }
  return true;
}

void TForm1::btReadProcessorClick(QObject*) {
  if (TransferRunning()) return;
  ++FTransferDepth;
  const auto done = qScopeGuard([this] { --FTransferDepth; });
  ReadProcessor();
}

void TForm1::ReadProcessor() {
  // The setup is read and shown whatever became of the preset read.
  const bool presets = HasPresets();
  if (presets) ReadPresets();
  ReadSetup();
  if (presets) FillPresetLists();
  ShowSetup();
}

// ---- page changes -------------------------------------------------------------------------------

void TForm1::pcRdsPagesChange(QObject*) {
  // Empty button text doubles as "hidden" (see the last line). Tag 1 has no Clear Selected, tag 4
  // hides all three, any other tag keeps the texts as they were.
  switch (TagOf(pcRdsPages->currentWidget())) {
    case 1:
      btClearSelected->setText(QString());
      btClearAll->setText(QStringLiteral("Clear All"));
      btWriteModified->setText(QStringLiteral("Write Current"));
      // Without a selection the first list is selected before it is shown.
      if (lbLists->currentRow() < 0) lbLists->setCurrentRow(0);
      lbListsItemClick(lbLists->currentRow());
      break;
    case 2:
    case 3:
      btClearAll->setText(QStringLiteral("Clear All"));
      btClearSelected->setText(QStringLiteral("Clear Selected"));
      btWriteModified->setText(QStringLiteral("Write Modified"));
      break;
    case 4:
      btClearAll->setText(QString());
      btClearSelected->setText(QString());
      btWriteModified->setText(QString());
      break;
    default:
      break;
  }
  for (QPushButton* b : {btClearAll, btClearSelected, btWriteModified}) b->setVisible(!b->text().isEmpty());
}

void TForm1::pcProcessorChange(QObject*) {
  // The on-air save button shows only on the presets tab; focus moves only when the preset list
  // can take it.
  const bool presets = pcProcessor->currentWidget() == pgProcPresets;
  btSaveProcOnair->setVisible(presets);
  if (presets && lvPresetName->isVisible() && lvPresetName->isEnabled()) lvPresetName->setFocus();
}
