// The connection: the interface and port choice, Connect and Disconnect, the window's
// reaction to the connection's state, the open-port check of reads and writes, and the switch
// between answer mode and block-write mode.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "widgets/RadioGroup.h"

void TForm1::BindConnectionPage() {
  TConnectionPage& page = *pageGeneral;
  connect(page.rbConnIntface, &TRadioGroup::clicked, this,
          [this] { rbConnIntfaceClick(pageGeneral->rbConnIntface); });
  connect(page.cbSerialPort, &QComboBox::activated, this,
          [this] { cbSerialPortChange(pageGeneral->cbSerialPort); });
  connect(page.btConnect, &QPushButton::clicked, this, [this] { btConnectClick(pageGeneral->btConnect); });
  connect(page.btUpdateSID, &QPushButton::clicked, this,
          [this] { btUpdateSIDClick(pageGeneral->btUpdateSID); });
}

void TForm1::rbConnIntfaceClick(QObject*) {
  Vacomm1->Close();
  pageGeneral->ShowInterface(pageGeneral->rbConnIntface->ItemIndex() <= 0);
}

void TForm1::cbSerialPortChange(QObject* sender) {
  Vacomm1->Close();
  if (sender) Vacomm1->SetCommOnIp(false);
  Vacomm1->SetPortNum(pageGeneral->cbSerialPort->currentIndex() + 1);
  if (sender) SaveInitIni();
}

void TForm1::PollPortActive() {
  State.PortOpened = Vacomm1->Active();
}

void TForm1::btConnectClick(QObject* sender) {
  TConnectionPage& page = *pageGeneral;
  // Pressed while its Connect waits for a transfer to end (the button then says "Disconnect"):
  // that Connect is taken back.
  if (connectDeferred_ && sender == page.btConnect) {
    SetConnectDeferred(false);
    return;
  }
  if (TagOf(page.btConnect) != 0) {
    SetGotInfo(false);
    SetTag(page.btConnect, 0);
    Vacomm1->Close();
    return;
  }
  // Never inside a transfer: the transfer would hold the new connection's log-in and read off.
  // It ends first (without a connection it soon does), then the connection opens.
  if (TransferRunning()) {
    SetConnectDeferred(true);
    return;
  }
  page.lbConnectResult->clear();
  FSocketError.clear();
  Vacomm1->Close();
  Vacomm1->SetSocketAddress(page.edIP->text());
  Vacomm1->SetSocketPort(page.seIpPort->value());
  const int choice = page.rbConnIntface->ItemIndex();
  Vacomm1->SetCommOnIp(choice > 0);
  Vacomm1->SetSocketProto(choice == 1 ? Tproto::protoTCP : Tproto::protoUDP);
  Vacomm1->SetPortNum(page.cbSerialPort->currentIndex() + 1);
  const QString target =
      Vacomm1->CommOnIp() ? QStringLiteral("%1:%2").arg(Vacomm1->SocketAddress()).arg(Vacomm1->SocketPort())
                          : QStringLiteral("COM%1").arg(Vacomm1->PortNum());
  // On TCP and UDP the connect may fail at once (an address the socket cannot use); that ends
  // the attempt, and the settings are still written.
  bool started = true;
  if (Vacomm1->CommOnIp())
    started = Vacomm1->Connect();
  else
    Vacomm1->Open();
  if (!started) {
    page.lbConnectResult->setText(
        QStringLiteral("Cannot connect to %1: %2").arg(target, Vacomm1->LastError()));
  } else {
    State.PortOpened = false;
    WaitWithCallback(static_cast<quint32>(ConnectWaitMs), State.PortOpened, [this] { PollPortActive(); });
    if (!Vacomm1->Active()) {
      // A TCP connect still under way is given up, so that it cannot complete unseen later.
      const bool stillConnecting = Vacomm1->CommOnIp() && Vacomm1->SocketState() != commstate::kClosed;
      QString why = Vacomm1->LastError().isEmpty() ? FSocketError : Vacomm1->LastError();
      if (stillConnecting) {
        Vacomm1->Close();
        why = QStringLiteral("no answer within %1 s").arg(ConnectWaitMs / 1000.0);
      }
      page.lbConnectResult->setText(why.isEmpty()
                                        ? QStringLiteral("Cannot connect to %1").arg(target)
                                        : QStringLiteral("Cannot connect to %1: %2").arg(target, why));
      return;
    }
    State.PortOpened = false;
    WaitWithMessages(kSettleMs, State.PortOpened);
    if (sender && !GotInfo()) btReadCoderClick(nullptr);
  }
  if (sender) SaveInitIni();
}

void TForm1::CommStateChanged(QObject*, int, int newState) {
  if (newState == commstate::kConnected) {
    pageGeneral->ShowConnected(true, false);
    // A connection opened by other means while a Connect waited takes its place.
    SetConnectDeferred(false);
    return;
  }
  ResetDeviceView();
  pageGeneral->ShowConnected(false, connectDeferred_);
}

bool TForm1::CheckPortOpen() {
  if (Vacomm1->Active()) return true;
  MessageDlg(this, QStringLiteral("Communication port is closed"), TMsgDlgType::mtError, mbOK);
  return false;
}

void TForm1::SetRxMode(bool answerMode) {
  const unsigned wanted = answerMode ? commevent::kRxFlag : commevent::kRxChar;
  if (Vacomm1->MonitorEvents() & wanted) return;
  Vacomm1->SetMonitorEvents(wanted);
}

bool TForm1::BlockWriteMode() const {
  return (Vacomm1->MonitorEvents() & commevent::kRxFlag) == 0;
}
