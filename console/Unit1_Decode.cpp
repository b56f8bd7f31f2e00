// The receive-flag handler and what the answer decoder shows on the window: progress, the RDS
// grids and flags, the information answer, and the refused passcode.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "console/AnswerDecoder.h"
#include "console/MessageDlg.h"
#include "console/StringGrid.h"
#include "console/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"

// Binds the answer decoder to the window's device state, the item reader and the connection, then
// routes each kind of decoded answer to the window: progress to the status bar, PS and radio-text
// rows to their grids, flags to the RDS controls, and information frames to InfoReceived. Received
// text goes from VaComm1RxFlag through Decode to the decoder. Getter and Vacomm1 must exist before
// this runs, as they do in FormCreate.
void TForm1::CreateDecoder() {
  FDecoder = std::make_unique<TAnswerDecoder>(*this, *Getter, *Vacomm1);
  TAnswerDecoder& d = *FDecoder;
  d.OnProgress = [this](int position) { sBarProgress->setValue(position); };
  d.OnInfo = [this](const QByteArray& text) { InfoReceived(text); };
  d.OnAfList = [this](int) {
    // The AF list is shown only when ItemsToRead is 0; the first list is then selected and
    // displayed as if clicked.
    if (ItemsToRead != 0) return;
    lbLists->setCurrentRow(0);
    lbListsItemClick(0);
  };
  d.OnPsName = [this](int index, const QString& text, int duration) {
    // Row 0 of the grid is its header, so answer index 0 lands in row 1, with text in column 1 and
    // duration in column 2.
    grPS->SetCells(1, index + 1, text);
    grPS->SetCells(2, index + 1, QString::number(duration));
  };
  d.OnRadioText = [this](int index, const QString& text, int duration) {
    grRT->SetCells(1, index + 1, text);
    grRT->SetCells(2, index + 1, QString::number(duration));
  };
  d.OnFlags = [this](const TFlagsView& f) {
    edStationID->setText(f.StationId);
    // A programme type beyond the list leaves the list as it is.
    if (f.Pty >= 0) cbPTY->setCurrentIndex(f.Pty);
    edPI->setText(f.PiText);
    cbTA->setChecked(f.Ta);
    cbTP->setChecked(f.Tp);
    cbMusicspeech->setChecked(f.MusicSpeech);
    cbStereo->setChecked(f.Stereo);
    cbArtificialHead->setChecked(f.ArtificialHead);
    cbCompressed->setChecked(f.Compressed);
    cbRtEnabled->setChecked(f.RtEnabled);
    cbRdsMute->setChecked(f.RdsMute);
    // A missing cbRdsEnabled control leaves this flag unshown.
    if (auto* rdsEnabled = findChild<QCheckBox*>(QStringLiteral("cbRdsEnabled")))
      rdsEnabled->setChecked(f.RdsEnabled);
  };
  d.OnFlagsShort = [this](bool on) {
    if (auto* rdsEnabled = findChild<QCheckBox*>(QStringLiteral("cbRdsEnabled"))) rdsEnabled->setChecked(on);
  };
  d.OnPassCodeRefused = [this] {
    // Set before btAbortClick so that abort is granted without asking the operator.
    AbortSilently = true;
    ResetDeviceView();
    MessageDlg(this, QStringLiteral("Invalid PassCode!\r\n"), TMsgDlgType::mtError, mbOK);
    btAbortClick(nullptr);
  };
  d.CurrentPassCode = [this] {
    bool ok = false;
    const int code = edPassCode->text().toInt(&ok);
    // Gives -1 when the field holds no number, for example when it is empty.
    return ok ? code : -1;
  };
}

void TForm1::VaComm1RxFlag(QObject*) {
  Decode(Vacomm1->ReadText());
}

void TForm1::Decode(const QByteArray& text) {
  FDecoder->Decode(text);
}
