// The receive-flag handler and the dispatch of what the answer decoder read: progress, the RDS
// page's grids and flags, the information answer, the meters and the refused passcode.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "console/core/AnswerDecoder.h"
#include "console/core/meters/MeterDisplay.h"
#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"

// Builds the answer decoder on the shared State, its getter and the connection, and wires each of
// its callbacks to the window, so that what it reads reaches the status-bar progress, the RDS
// page, the system setup page, the processor page and the information handler. Each receive-flag
// event reads the connection's text and hands it through Decode to that one decoder. Decode
// dereferences FDecoder, so CreateDecoder has to run before the first receive-flag event.
void TForm1::CreateDecoder() {
  FDecoder = std::make_unique<TAnswerDecoder>(State, *State.Getter, *Vacomm1);
  TAnswerDecoder& d = *FDecoder;
  TRdsEditorPage* rds = pageRDSGen;
  TSystemSetupPage* setup = pgAudioProcessor->Setup;
  d.OnProgress = [this](int position) { sBarProgress->setValue(position); };
  d.OnInfo = [this](const QByteArray& text) { InfoReceived(text); };
  // The first AF list is shown only once State.ItemsToRead has reached zero; the index the decoder
  // passes is ignored.
  d.OnAfList = [this, rds](int) {
    if (State.ItemsToRead == 0) rds->ShowFirstAfList();
  };
  d.OnPsName = [rds](int index, const QString& text, int duration) {
    rds->ShowPsName(index, text, duration);
  };
  d.OnRadioText = [rds](int index, const QString& text, int duration) {
    rds->ShowRadioText(index, text, duration);
  };
  d.OnFlags = [rds, setup](const TFlagsView& f) {
    rds->ShowFlags(f);
    setup->ShowRdsEnabled(f.RdsEnabled);
  };
  d.OnFlagsShort = [setup](bool on) { setup->ShowRdsEnabled(on); };
  TProcessorPage* processor = pgAudioProcessor;
  d.OnMeters = [this] { ShowMeters(); };
  d.OnMpxLevels = [this, processor] { processor->ShowMpxLevels(meters::ReadMpxLevels(State.MpxLevels)); };
  d.OnBackupStatus = [this, processor] {
    processor->ShowBackupStatus(meters::ReadBackupStatus(State.BackupStatus, State.SystemSetup));
  };
  d.OnReceivedPi = [this, processor] {
    processor->lbRdsPI->setText(meters::ReceivedPiText(State.ReceivedPi));
  };
  // AbortSilently is set before the view is reset, the message shown and the abort run.
  d.OnPassCodeRefused = [this] {
    State.AbortSilently = true;
    ResetDeviceView();
    MessageDlg(this, QStringLiteral("Invalid PassCode!\r\n"), TMsgDlgType::mtError, mbOK);
    btAbortClick(nullptr);
  };
  // The pass code typed on the Connection page, or -1 when its text is not an integer, an empty
  // editor included.
  d.CurrentPassCode = [this] {
    bool ok = false;
    const int code = pageGeneral->edPassCode->text().toInt(&ok);
    return ok ? code : -1;
  };
}

void TForm1::VaComm1RxFlag(QObject*) {
  Decode(Vacomm1->ReadText());
}

void TForm1::Decode(const QByteArray& text) {
  FDecoder->Decode(text);
}
