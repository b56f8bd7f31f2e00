#include "rds_bridge/window/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "device_comm/IPSerComm.h"
#include "platform/Headless.h"
#include "platform/WindowActivation.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/T_Utils.h"
#include "rds_bridge/window/ConfigWindow.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "rds_bridge/window/u_instmessage.h"
#include "rds_bridge/window/ufrmSchedule.h"
#include "widgets/ScrollPastUnfocusedControls.h"

namespace {

constexpr char kNoRadioText[] = "No dynamic Radiotext now";
constexpr char kNoDynamicPs[] = "No Dynamic PSN now";
constexpr int kRejectedBoxMs = 30000;

// The caption text each now-playing layout adds.
QString LayoutCaption(int fileType, bool compatible) {
  switch (fileType) {
    case 0:
      return QStringLiteral(" Xml-Xautomation FM") + (compatible ? " [Old XML Mode]" : "");
    case 1:
      return QStringLiteral(" Xml-Networks 2000");
    case 2:
      return QStringLiteral(" Raw text");
    case 3:
      return QStringLiteral(" Xml-BitOnLive");
    case 4:
      return QStringLiteral(" Xml-Xautomation XL");
    case 5:
      return QStringLiteral(" Xml-DjPro");
    case 6:
      return QStringLiteral(" Xml-Next");
    default:
      return {};
  }
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  activation_ = new WindowActivation(this);
  SatRelay = std::make_unique<T_SatRelay>();
  IPresetTime = 0;

  Vacomm1 = new TMycomm(this);
  Vacomm1->setObjectName("Vacomm1");
  Vacomm1->SetPortsFolder(ProgramDir());
  Vacomm1->SetParity(::Parity::paNone);
  Vacomm1->SetBaudrate(9600);
  Vacomm1->SetDataBits(8);
  Vacomm1->SetStopBits(::StopBits::sb1);
  Vacomm1->SetDtrEnabled(true);
  Native = std::make_unique<TNativeProtocol>(*Vacomm1, Settings);
  Native->Log = [this](const QString& line) { AddLogLine(line); };
  Native->Terminating = [this] { return closing_; };
  Native->PsTickCounter = 0;
  Vacomm1->OnRxChar = [this](QObject* sender, int count) { VaComm1RxChar(sender, count); };
  Vacomm1->SetMonitorEvents(commevent::kRxChar);
  Vacomm1->OnTcpError = [this](QObject* sender) { LogTcpError(sender); };
  Vacomm1->OnRxOverflow = [this](QObject*, qint64 dropped, bool ended) {
    AddLogLine(LogTimestamp() + TMycomm::RxOverflowText(dropped, ended));
  };
  FileRetries = 10;
  Scheduler = std::make_unique<TScheduler>();
  Scheduler->OnStatusChanged = [this](TScheduler* sender) { SchedulerStatusChanged(sender); };
  DynPs = std::make_unique<TDynamicPs>(Native->SyncState, LastArtist, LastTitle);
  DynPs->SendDynPS = [this](const QByteArray& text, quint8 duration, quint8 flags) {
    return SendDynPS(text, duration, flags);
  };
  DynPs->SendSyncStart = [this] { Native->SendBareFrame(nativeframe::kPsSyncStart); };
  DynPs->ShowPs = [this](const QString& text) { lbPS->setText(text); };
  OpenDialog1 = [this](const QString& filter) {
    return QFileDialog::getOpenFileName(this, QString(), Settings.FilePath, filter);
  };

  CreateControls();
  CreateMenus();
  CreateTray();
  lbRt->setText(kNoRadioText);
  lbPS->setText(kNoDynamicPs);
  AdvOfficePager1->setCurrentIndex(0);
  for (TStatusLamp* lamp : {ldTA, ldCT, ldRTplus, ldScheduler}) SetLampColor(lamp, lampcolor::kOff);

  QString wordFilterNotWritten;
  list_wordfilter = LoadWordFilter(ProgramDir(), &wordFilterNotWritten);
  if (!wordFilterNotWritten.isEmpty()) SayNotWritten(ProgramDir() + kWordFilterFile, wordFilterNotWritten);
  ReadConfig();
  if (Settings.FileType == kNoFeedType) {
    Settings.FilePath.clear();
    Settings.FileName.clear();
  }
  UpdateCaption();
  SetPort(Settings.CommPort);
  lbFileName->SetFullText("FileName: " + Settings.FilePath + Settings.FileName);
  // The customer mode watches the alternative file while the schedule is off; the label keeps
  // naming the main file.
  if (Settings.Velmorastendiqua && Settings.FileType != kNoFeedType && Settings.UseScheduler &&
      !Scheduler->CheckState())
    SplitFolderAndName(Settings.AltFileName, Settings.FilePath, Settings.FileName);

  // Here and in the windows it owns, the wheel changes only the value control with the focus.
  ScrollPastUnfocusedControls(this);
  frmConfig = new TfrmConfig(this, *Vacomm1, [this](int portNumber) { return SetPort(portNumber); });
  frmSchedule = new TfrmSchedule(this);
  frm_instamessage = new Tfrm_instamessage(ProgramDir(), this);
  frm_instamessage->OnNotSaved = [this](const QString& path, const QString& reason) {
    SayNotWritten(path, reason);
  };
  frm_instamessage->Model.StopHandlePs = [this] { StopHandlePs(); };
  frm_instamessage->Model.EncoderBusy = [this] { return Native->Busy(); };
  frm_instamessage->Model.SendDynPS = [this](const QByteArray& text, quint8 duration, quint8 flags) {
    return SendDynPS(text, duration, flags);
  };
}

TForm1::~TForm1() {
  // Handlers of the connection must not reach a half-destroyed window.
  Vacomm1->OnRxChar = nullptr;
  Vacomm1->OnTcpError = nullptr;
  Vacomm1->OnRxOverflow = nullptr;
  Vacomm1->OnChangeState = nullptr;
}

void TForm1::FormActivate() {
  if (activating_ || closing_) return;
  activating_ = true;
  frmSchedule->scheduler = Scheduler.get();
  UpdateControls();
  if (!Thdtimer->isActive()) Thdtimer->start();
  SchedulerGate = !Settings.UseScheduler;
  frmConfig->SetUecpPageVisible(Settings.Page_Visible);
  if (Vacomm1->CommOnIp()) WaitForCondition(1000, [this] { return Vacomm1->Active(); });
  // The close may have come during the wait.
  if (!closing_ && !fchangetimer->isActive()) fchangetimer->start();
  activating_ = false;
}

bool TForm1::FormCloseQuery() {
  setEnabled(false);
  Thdtimer->stop();
  fchangetimer->stop();
  if (Vacomm1->Active()) {
    // A traffic announcement must not outlive the program that switched it on.
    if (TaOn) SendTa(false);
    StopHandlePs();
    DelayWithMessages(200);
    StopHandleRTplus();
    DelayWithMessages(200);
  }
  return true;
}

void TForm1::FormClose() {
  if (TrayIcon1) TrayIcon1->hide();
  WriteConfig();
  frm_instamessage->SaveConfig();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A second close request (a second signal, the tray's "Exit") arriving during the close
  // sequence's waits is left to the close already running.
  if (closing_ || closed_) {
    event->ignore();
    return;
  }
  closing_ = true;
  FormCloseQuery();
  FormClose();
  closed_ = true;
  event->accept();
  // The window may be hidden in the tray, where closing it would not end the program by itself.
  QCoreApplication::quit();
}

bool TForm1::event(QEvent* e) {
  // Activation is the first showing and the focus coming from another of the program's own
  // non-modal windows (the instant PS window), not a return from a dialog or another program.
  if (e->type() == QEvent::WindowActivate && activatedOnce_ &&
      activation_->CameFromOwnNonModalWindow(windowHandle()))
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  if (e->type() == QEvent::Show && !activatedOnce_) {
    // Where no window manager activates windows (offscreen, a bare X server), the first showing
    // still counts as the first activation.
    activatedOnce_ = true;
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
  return QMainWindow::event(e);
}

bool TForm1::SetPort(int portNumber) {
  Vacomm1->Close();
  Vacomm1->SetBaudrate(Settings.Baudrate);
  Vacomm1->SetDataBits(Settings.DataBits);
  Vacomm1->SetStopBits(Settings.StopBits);
  Vacomm1->SetParity(Settings.Parity);
  Vacomm1->SetPortNum(portNumber);
  Vacomm1->Open();
  return Vacomm1->Active();
}

void TForm1::UpdateControls() {
  UpdateCaption();
  if (Settings.UseScheduler) {
    SetLampColor(ldScheduler, Scheduler->CurrentStatus() ? lampcolor::kGreen : lampcolor::kRed);
  } else {
    SetLampColor(ldScheduler, lampcolor::kOff);
    SetCaptionColor(lampcolor::kBlue);
  }
  edArtist->clear();
  edTitle->clear();
  const bool rdsAllowed = !Settings.UseScheduler || Scheduler->CurrentStatus() || Settings.Velmorastendiqua;
  SetLampColor(ldRTplus, Settings.EnableRT && rdsAllowed ? lampcolor::kBlue : lampcolor::kOff);
  SetLampColor(ldCT, Settings.SendCT ? lampcolor::kGreen : lampcolor::kOff);
  // The window keeps its size apart from the log, which adds its own height below the pages.
  Memo2->setVisible(Settings.ShowLog);
}

void TForm1::UpdateCaption() {
  setWindowTitle("Tressik V:" + QCoreApplication::applicationVersion() +
                 LayoutCaption(Settings.FileType, Settings.Compatible) +
                 (Settings.MyId.isEmpty() ? QString() : " - " + Settings.MyId));
  if (TrayIcon1) TrayIcon1->setToolTip(Settings.MyId);
}

void TForm1::SetCaptionColor(quint32 colour) {
  for (QLabel* label : {lbRt, lbPS}) {
    label->setProperty("CaptionColor", colour);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: #%1%2%3; color: white; padding: 2px; }")
                             .arg(colour & 0xFF, 2, 16, QChar('0'))
                             .arg((colour >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg((colour >> 16) & 0xFF, 2, 16, QChar('0')));
  }
}

void TForm1::JvAppInstances1Rejected() {
  if (RunsHeadless()) {
    std::fputs("Tressik is already running\n", stderr);
    return;
  }
  QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("Tressik is already running"),
                  QMessageBox::Ok);
  // A start by a script on an unattended display must still end.
  QTimer::singleShot(kRejectedBoxMs, &box, &QMessageBox::accept);
  box.exec();
}
