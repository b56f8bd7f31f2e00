// init.ini into the window at start-up, the connection settings back after a connect, a change of
// serial port and at close, and the menu command "Store PassCode to disk".
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>

#include "console/core/device/InitIni.h"
#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "platform/ComPorts.h"
#include "platform/WindowPosition.h"
#include "widgets/RadioGroup.h"

void TForm1::LoadInitIni() {
  const initini::TInitSettings s = initini::ReadInitSettings(InitIniPath(), x(), y());
  TConnectionPage& page = *pageGeneral;
  QComboBox* ports = page.cbSerialPort;
  // A port number that cannot be a port selects none and is never cut down to another port; the
  // file keeps it (nothing writes a port that is not one).
  const bool serialPortValid = s.Serialport >= comports::kFirstPort && s.Serialport <= comports::kLastPort;
  ports->setCurrentIndex(serialPortValid && s.Serialport <= ports->count() ? s.Serialport - 1 : -1);
  if (!serialPortValid)
    qWarning("init.ini: Serialport=%d is not a port number (%d to %d): no connection is made", s.Serialport,
             comports::kFirstPort, comports::kLastPort);
  page.edIP->setText(s.IpAddress);
  if (TMycomm::IsSocketPort(s.IpPort)) {
    page.seIpPort->setValue(s.IpPort);
  } else {
    page.seIpPort->setValue(page.seIpPort->minimum());  // no port either
    qWarning("init.ini: IpPort=%d is not a port number (1 to 65535): no connection is made", s.IpPort);
  }
  page.rbConnIntface->SetItemIndex(s.CommInterface);
  if (s.PassCode) page.edPassCode->setText(*s.PassCode);
  UsPtyOption = s.UsPty;
  AsciiSafeOption = s.AsciiSafe;
  Allow875AfOption = s.Allow875Af;
  // A stored position may leave the window out of reach: a window closed while minimised is
  // stored at -32000, one left mostly off the screen or with its title bar above it is stored as
  // it was, a screen may have gone since.
  QList<QRect> free;
  for (const QScreen* screen : QGuiApplication::screens()) free << screen->availableGeometry();
  move(RestoredWindowPosition(QPoint(s.WindowLeft, s.WindowTop), frameGeometry().size(), free));
}

void TForm1::SaveInitIni() {
  initini::TSavedConnection c;
  c.IpAddress = Vacomm1->SocketAddress();
  c.IpPort = Vacomm1->SocketPort();
  c.CommInterface = pageGeneral->rbConnIntface->ItemIndex();
  c.Serialport = pageGeneral->cbSerialPort->currentIndex() + 1;
  if (SavesWindowPosition) c.WindowPos = pos();
  // A settings file that cannot be written changes nothing for the console.
  initini::WriteConnection(InitIniPath(), c);
}

void TForm1::mnuStorePasscodeClick(QObject*) {
  if (MessageDlgTitled(this, QString(), QStringLiteral("Store current pass code to disk as your default?"),
                       TMsgDlgType::mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
    return;
  initini::WritePassCode(InitIniPath(), pageGeneral->edPassCode->text());
}
