// The RDS write sequence wired to the window: "Program Coder", the page writes that the read
// commands dispatch, the AF validation the file save calls; what the pages hold handed to it, and
// what it asks and shows on the window.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "console/core/rds/RdsWriteSequencer.h"
#include "console/window/MessageDlg.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"

namespace {

// What the write sends: the RDS page's data, the flags with the system page's RDS-enabled box.
TRdsWriteData GatheredWriteData(const TRdsEditorPage& rds, const TSystemSetupPage& setup) {
  TRdsWriteData data = rds.WriteData();
  data.Flags.RdsEnabled = setup.cbRdsEnabled->isChecked();
  return data;
}

}  // namespace

void TForm1::CreateRdsWriter() {
  FRdsWriter = std::make_unique<TRdsWriteSequencer>(State.AfLists, State.AfListsCompact, *State.Communicator,
                                                    *Vacomm1, State.TransferError);
  TRdsWriteSequencer& w = *FRdsWriter;
  TRdsEditorPage* rds = pageRDSGen;
  w.CheckPortOpen = [this] { return CheckPortOpen(); };
  w.OnProgress = [this](int position) { sBarProgress->setValue(position); };
  w.OnStatus = [this](const QString& text) {
    sBarText->setText(text);
    sBarText->repaint();
  };
  w.OnError = [this](const QString& text) { MessageDlg(this, text, TMsgDlgType::mtError, mbOK); };
  w.OnWarning = [this](const QString& text) { MessageDlg(this, text, TMsgDlgType::mtWarning, mbOK); };
  w.Confirm = [this](const QString& question) {
    return MessageDlg(this, question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrNo;
  };
  w.AskToContinue = [this](const QString& question) {
    return MessageDlg(this, question, TMsgDlgType::mtInformation, mbYes | mbNo) != mrNo;
  };
  w.OnRowsWritten = [rds](int kind, const QList<TRdsTextRow>& rows) { rds->RowsWritten(kind, rows); };

  QPushButton* programCoder = rds->btProgramCoder;
  connect(programCoder, &QPushButton::clicked, this,
          [this, programCoder] { btProgramCoderClick(programCoder); });
}

void TForm1::btProgramCoderClick(QObject*) {
  if (TransferRunning()) return;
  const TTransferScope transfer(*Vacomm1);
  FRdsWriter->ProgramCoder(GatheredWriteData(*pageRDSGen, *pgAudioProcessor->Setup));
}

void TForm1::RdsWrite(int item, int mode) {
  FRdsWriter->RdsWrite(item, mode, GatheredWriteData(*pageRDSGen, *pgAudioProcessor->Setup));
}

bool TForm1::Validate(bool saving) {
  return FRdsWriter->Validate(saving, pageRDSGen->ShownAfGrid());
}
