// The firmware loader in the window: created at start-up on the connection, its report lines in
// the firmware page's memo and its progress in the status bar; the page's "Load" and "Update",
// and the NVRAM test button. Each conversation with the boot loader is a transfer whose terms keep
// every other frame off the connection (Unit1_Transfers.cpp).
#include <QPlainTextEdit>
#include <QPushButton>

#include "console/window/FirmwarePage.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "firmware_loader/uploader.h"

void TForm1::CreateUploader() {
  State.Uploader = std::make_unique<ClUploader>();
  ClUploader& uploader = *State.Uploader;
  uploader.MyComm = Vacomm1;
  uploader.ReportLines = [this](const QString& line) { pageUpdate->mbUploader->appendPlainText(line); };
  uploader.OnProgress = [this](QObject* sender, int progress) { OnProgress(sender, progress); };
  uploader.OnFileError = [this](const QString& text) { MessageDlg(this, text, TMsgDlgType::mtError, mbOK); };
  uploader.OnWarning = [this](const QString& text) { MessageDlg(this, text, TMsgDlgType::mtWarning, mbOK); };
  pageUpdate->mbUploader->clear();
}

void TForm1::BindFirmwarePage() {
  for (QPushButton* b : {pageUpdate->AdvGlowButton3, pageUpdate->AdvGlowButton4})
    connect(b, &QPushButton::clicked, this, [this, b] { AdvGlowButton3Click(b); });
  connect(pageUpdate->Button2, &QPushButton::clicked, this, [this] { Button2Click(pageUpdate->Button2); });
}

void TForm1::AdvGlowButton3Click(QObject* sender) {
  if (TransferRunning()) return;
  switch (TagOf(sender)) {
    case 0: {
      const QString fileName = pageUpdate->OpenDialog1();
      if (!fileName.isEmpty()) State.Uploader->LoadFile(fileName);
      break;
    }
    case 1:
      UpdateFirmware();
      break;
    default:
      break;
  }
}

void TForm1::UpdateFirmware() {
  ClUploader& uploader = *State.Uploader;
  if (!uploader.IsLoaded()) {
    MessageDlg(this, QStringLiteral("No file loaded"), TMsgDlgType::mtWarning, mbOK);
    return;
  }
  // The update's own connect comes before its transfer, as a connect never runs inside one.
  if (!Vacomm1->Active()) btConnectClick(nullptr);
  // From here on no other command starts, and answer mode comes back however the update ends.
  // Each pass binds itself to the connection it runs on.
  const TTransferScope update(*Vacomm1, {.Bound = false, .Mode = TTransferTerms::TRxMode::Blocks});
  if (Vacomm1->CommOnIp() && Vacomm1->SocketProto() == Tproto::protoUDP) {
    MessageDlg(
        this, QStringLiteral("Firmware update not allowed through UDP.\r\nPlease use serial COM port or TCP"),
        TMsgDlgType::mtWarning, mbOK);
    return;
  }
  if (MessageDlg(this, QStringLiteral("This operation will update your equipment.\r\nContinue?"),
                 TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo)
    return;
  uploader.DoPgm();
}

void TForm1::Button2Click(QObject*) {
  if (TransferRunning()) return;
  QByteArray nvram;
  if (State.Uploader->EEread(0, 52, nvram) && !nvram.isEmpty())
    setWindowTitle(QString::number(static_cast<quint8>(nvram[0])));
}
