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
#include "platform/WindowPosition.h"
#include "widgets/RadioGroup.h"

void TForm1::LoadInitIni() {
  const initini::TInitSettings s = initini::ReadInitSettings(InitIniPath(), x(), y());
  for (const QString& line : s.Invalid) qWarning("init.ini: %s", qPrintable(line));
  InitIniWritten(s.WriteError);
  TConnectionPage& page = *pageGeneral;
  QComboBox* ports = page.cbSerialPort;
  // A value that is not valid selects none and is never cut down to another port or interface;
  // the file keeps it (nothing writes a port or an interface that is not one).
  ports->setCurrentIndex(s.Serialport >= 1 && s.Serialport <= ports->count() ? s.Serialport - 1 : -1);
  page.edIP->setText(s.IpAddress);
  // No port shows as the editor's lowest value, which is no port either.
  page.seIpPort->setValue(TMycomm::IsSocketPort(s.IpPort) ? s.IpPort : page.seIpPort->minimum());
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
  InitIniWritten(initini::WriteConnection(InitIniPath(), c));
}

void TForm1::mnuStorePasscodeClick(QObject*) {
  if (MessageDlgTitled(this, QString(), QStringLiteral("Store current pass code to disk as your default?"),
                       TMsgDlgType::mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
    return;
  InitIniWritten(initini::WritePassCode(InitIniPath(), pageGeneral->edPassCode->text()));
}

void TForm1::InitIniWritten(const QString& error) {
  if (error.isEmpty() || unkeptSettingsSaid_) return;
  unkeptSettingsSaid_ = true;
  // The file's own reason would only be that its folder is missing.
  if (!settingsFolderError_.isEmpty())
    qWarning("Settings will not be kept: the folder %s could not be made (%s)", qPrintable(FSettingsFolder),
             qPrintable(settingsFolderError_));
  else
    qWarning("Settings will not be kept: %s could not be written (%s)", qPrintable(InitIniPath()),
             qPrintable(error));
}
