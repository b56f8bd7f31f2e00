// The reads of device data: Read Coder, the RDS page reads, the information read and the
// processor read; the item reader's start and end handlers of every read (status text, countdown,
// what the read fills); the abort command and its question; the status handlers shared with the
// block writer and the firmware loader.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "console/core/device/MessageSet.h"
#include "console/window/ConnectionPage.h"
#include "console/window/FirmwarePage.h"
#include "console/window/MessageDlg.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"

namespace {

// One row per read type: the status text shown while it runs and the number of items the read
// expects, which ItemGetStart copies into State.ItemsToRead.
struct TReadStart {
  int type;
  const char* status;
  int itemsToRead;
};
// ItemGetStart scans the whole table without stopping at the first match; a type that is not
// listed leaves the status text and State.ItemsToRead as the previous read left them.
constexpr TReadStart kReadStarts[] = {
    {itInfo, "Reading Infos", 1},
    {itAfList, "Reading AF Lists", kAfListCount},
    {itPsName, "Reading PS names", kPsCount},
    {itRadioText, "Reading Radiotext", kRtCount},
    {itFlags, "Reading Flags", 1},
    {itPreset, "Reading presets", kPresetCount},
    {itSetup, "Reading Processor Setup", 1},
};

}  // namespace

// The info button and the three RDS page buttons share btReadClick, which tells them apart by
// their tag. Each lambda passes its own control as sender, so a handler can tell a click from a
// direct call with a null sender.
void TForm1::BindTransferCommands() {
  const TRdsEditorPage& rds = *pageRDSGen;
  for (QPushButton* b : {pageGeneral->btInfo, rds.btRead, rds.btWrite, rds.btWriteModified})
    connect(b, &QPushButton::clicked, this, [this, b] { btReadClick(b); });
  QPushButton* readCoder = rds.btReadCoder;
  connect(readCoder, &QPushButton::clicked, this, [this, readCoder] { btReadCoderClick(readCoder); });
  QPushButton* readProcessor = pgAudioProcessor->btReadProcessor;
  connect(readProcessor, &QPushButton::clicked, this,
          [this, readProcessor] { btReadProcessorClick(readProcessor); });
  QPushButton* abort = rds.btAbort;
  connect(abort, &QPushButton::clicked, this, [this, abort] { btAbortClick(abort); });
  connect(btMnuAbort, &QAction::triggered, this, [this] { btAbortClick(btMnuAbort); });
  connect(btChangePasscodeC, &QAction::triggered, this,
          [this] { mnuChangePasscodeClick(btChangePasscodeC); });
  connect(procTimer, &QTimer::timeout, this, [this] { procTimerTimer(); });
  Vacomm1->OnTransferEffect = [this](TTransferEffect effect, bool holds) { TransferEffect(effect, holds); };
}

// ---- the item reader's handlers ------------------------------------------------------------
// A read is a transfer of its own (TGetter::GetItem): the polling timer is stopped, answer mode on
// and the commands disabled from before ItemGetStart until after ItemGetEnd. A command that runs a
// sequence of reads holds them so for the whole sequence, not only for each read.

void TForm1::ItemGetStart(int itemType, int) {
  // Cleared before every read, so that ItemGetEnd's result alone decides the flag that the calling
  // sequence checks after this read.
  State.TransferError = false;
  // Text still waiting from an earlier exchange is read off, and '>' is set as the event
  // character, before the request goes out. RdsRead and the passcode change prepare the port the
  // same way.
  Vacomm1->ReadText();
  Vacomm1->SetEventChar('>');
  // The view or state that this read will fill is emptied first. A read that fails or is aborted
  // then leaves empty rows rather than data from the earlier read.
  switch (itemType) {
    case itInfo:
      pageGeneral->lbProcInfo->clear();
      break;
    case itAfList:
      for (TAfListRecord& list : State.AfLists) list.AfNames.fill(QByteArray());
      break;
    case itPsName:
      TRdsEditorPage::EmptyTextRows(pageRDSGen->grPS, kPsCount);
      break;
    case itRadioText:
      TRdsEditorPage::EmptyTextRows(pageRDSGen->grRT, kRtCount);
      break;
    case itPreset:
      pgAudioProcessor->pgProcPresets->lvPresetName->clear();
      // Every preset slot is reset, not only the ones this read will fill.
      for (TPresetSlot& slot : State.Presets) slot = TPresetSlot{};
      pgAudioProcessor->Setup->ClearProcLists();
      break;
    default:
      break;
  }
  for (const TReadStart& s : kReadStarts)
    if (s.type == itemType) {
      sBarText->setText(QLatin1String(s.status));
      State.ItemsToRead = s.itemsToRead;
    }
  // Abort is allowed only while a read runs; ItemGetEnd withdraws it first thing.
  State.Getter->SetCanBeAborted(true);
}

void TForm1::ItemGetEnd(int itemType, bool getResult) {
  State.Getter->SetCanBeAborted(false);
  sBarText->clear();
  sBarProgress->setValue(0);
  // A false result sets State.TransferError. ReadAllRds and btReadCoderClick check it after each
  // read to stop the sequence.
  State.TransferError = !getResult;
  // Only a successful info read sets GotInfo. The flags read and btReadCoderClick both depend on
  // it.
  if (getResult && itemType == itInfo) SetGotInfo(true);
}

// One switch for the command buttons, menus and the port selector, so that no second command can
// start while a transfer holds them.
void TForm1::SetControlsEnabled(bool value) {
  const TRdsEditorPage& rds = *pageRDSGen;
  for (QWidget* w : std::initializer_list<QWidget*>{rds.gbRdsPageCmds, rds.btReadCoder, rds.btProgramCoder,
                                                    pageGeneral->btInfo, File1, pageUpdate->AdvGlowButton3,
                                                    pageUpdate->AdvGlowButton4, pageGeneral->cbSerialPort,
                                                    pgAudioProcessor->gbProcCmds, pageGeneral->btUpdateSID})
    w->setEnabled(value);
}

// ---- abort and status -------------------------------------------------------------------------

void TForm1::btAbortClick(QObject*) {
  // Fcanabort is cleared here and then set by AskAbort to the operator's answer. The read
  // sequences test it after each read and end with ReadCoderFailed when it is true.
  Fcanabort = false;
  State.Getter->DoAbort();
  State.Communicator->SetAbortRq(true);
}

void TForm1::AskAbort(QObject*, bool& canAbort) {
  // With State.AbortSilently set, no question is asked and the abort is accepted. The flag holds
  // for one abort only and is reset below.
  canAbort = State.AbortSilently || MessageDlg(this, QStringLiteral("Abort operation ?"),
                                               TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
  Fcanabort = canAbort;
  State.AbortSilently = false;
}

void TForm1::CommRetry(QObject*) {
  sBarText->setText(QStringLiteral("Retry"));
}

void TForm1::CommError(QObject* sender) {
  const auto* writer = qobject_cast<TCommunicator*>(sender);
  // A sender that is not a TCommunicator gives -1, which falls through to "Error unknown".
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
  // The log-in goes first with the typed passcode. SendPassCode sends nothing when the field is
  // empty or not a number, and the read still runs.
  SendPassCode(-1);
  State.Getter->GetItem(*Vacomm1, {}, itInfo, 1);
}

void TForm1::ReadAfLists() {
  State.Getter->GetItem(*Vacomm1, {}, itAfList, kAfListCount);
}
void TForm1::ReadRadioTexts() {
  State.Getter->GetItem(*Vacomm1, {}, itRadioText, kRtCount);
}
void TForm1::ReadPsNames() {
  State.Getter->GetItem(*Vacomm1, {}, itPsName, kPsCount);
}
void TForm1::ReadFlags() {
  State.Getter->GetItem(*Vacomm1, {}, itFlags, 1);
}
void TForm1::ReadPresets() {
  State.Getter->GetItem(*Vacomm1, {}, itPreset, kPresetCount);
}

void TForm1::ReadSetup() {
  // The record is reset first, so a failed read leaves a default record rather than the one read
  // before. SetupReadArgs supplies the request, with 0 as the count.
  State.SystemSetup = TSetupRecord{};
  State.Getter->GetItem(*Vacomm1, msgset::SetupReadArgs(), itSetup, 0);
}

// ---- commands -------------------------------------------------------------------------------

void TForm1::btReadClick(QObject* sender) {
  if (!Vacomm1->Active() || TransferRunning()) return;
  const TTransferScope transfer(*Vacomm1);
  // Sender tags: 0 reads the RDS page on top, 1 and 128 write it after a question (the tag goes on
  // as the write mode), and 256 runs the information read.
  switch (TagOf(sender)) {
    case 0:
      RdsRead(TagOf(pageRDSGen->pcRdsPages->currentWidget()));
      break;
    case 1:
    case 128:
      if (MessageDlg(this, QStringLiteral("Write current parameters?"), TMsgDlgType::mtConfirmation,
                     mbYes | mbNo) != mrNo)
        RdsWrite(TagOf(pageRDSGen->pcRdsPages->currentWidget()), TagOf(sender));
      break;
    case 256:
      RdsRead(0);
      break;
    default:
      break;
  }
}

// The item is the RDS page's tag, from 0 for information to 4 for flags. Any other value reads
// nothing, but the port is still prepared.
void TForm1::RdsRead(int item) {
  if (!CheckPortOpen()) return;
  const TTransferScope reading(*Vacomm1, TGetter::kReadTerms);
  Vacomm1->ReadText();
  Vacomm1->SetEventChar('>');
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
      // The flags read needs the information read done first; it runs here only if it has not
      // succeeded yet.
      if (!GotInfo()) ReadInfo();
      ReadFlags();
      break;
    default:
      break;
  }
}

void TForm1::btReadCoderClick(QObject* sender) {
  if (TransferRunning()) return;
  // The command runs from here on, its question included; its reads once it has been answered.
  const TTransferScope command(*Vacomm1);
  if (!CheckPortOpen()) return;
  // A null sender means the call comes from code. The question is skipped, and the whole device
  // view is reset instead of only the RDS editor.
  if (sender) {
    if (MessageDlg(this, QStringLiteral("Read all parameters ?\r\nAll not saved data will be lost"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo)
      return;
    pageRDSGen->RdsCleanup();
  } else {
    ResetDeviceView();
  }

  const TTransferScope reading(*Vacomm1, TGetter::kReadTerms);
  State.TransferError = false;
  ReadInfo();
  // Fcanabort set after the read means the operator confirmed an abort. It is cleared and the view
  // reset without a message.
  if (Fcanabort) return ReadCoderFailed();
  if (!GotInfo() || State.TransferError) {
    MessageDlg(this, QStringLiteral("Communication error getting info"), TMsgDlgType::mtError, mbOK);
    return ReadCoderFailed();
  }
  // With InfoAction 1, the window closes once the information has been read.
  if (InfoAction == 1) {
    close();
    return;
  }
  // A device without an RDS coder gets only the flags read. An RDS coder gets AF lists, radiotext,
  // PS names and flags, in that order.
  if (State.HasRdsCoder()) {
    if (!ReadAllRds()) return ReadCoderFailed();
  } else {
    State.TransferError = false;
    ReadFlags();
    if (State.TransferError) {
      MessageDlg(this, QStringLiteral("Communication error getting flags"), TMsgDlgType::mtError, mbOK);
      return ReadCoderFailed();
    }
  }
  ReadProcessor();
  pageRDSGen->ShowFirstAfList();
}

void TForm1::ReadCoderFailed() {
  Fcanabort = false;
  ResetDeviceView();
}

// The steps run in table order and stop at the first abort or error. The failed step's own message
// is shown, and any later step is skipped.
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
    if (State.TransferError) {
      MessageDlg(this, QLatin1String(step.error), TMsgDlgType::mtError, mbOK);
      return false;
    }
  }
  return true;
}

void TForm1::btReadProcessorClick(QObject*) {
  if (TransferRunning()) return;
  const TTransferScope reading(*Vacomm1, TGetter::kReadTerms);
  ReadProcessor();
}

void TForm1::ReadProcessor() {
  // The setup is read and shown whatever became of the preset read.
  const bool presets = State.HasPresets();
  if (presets) ReadPresets();
  ReadSetup();
  if (presets) FillPresetLists();
  ShowSetup();
}
