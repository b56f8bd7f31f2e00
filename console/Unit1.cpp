// TForm1: construction, the start-up order, activation and the close.
#include "console/Unit1.h"

#include <QAbstractSocket>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include "console/AnswerDecoder.h"
#include "console/InitIni.h"
#include "console/RadioGroup.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "platform/AppPaths.h"
#include "platform/WindowActivation.h"

TGetter* Getter = nullptr;
TCommunicator* Communicator = nullptr;
bool AbortSilently = false;
double LowestAfFreq = 87.6;
int FileVersionMaj = 0;
int FileVersionMin = 0;
bool TransferError = false;
bool PortOpened = false;
int SYS_MAJ = 0;
int SYS_MIN = 0;

std::function<void(int)> TForm1::Halt = [](int exitCode) { QCoreApplication::exit(exitCode); };

int TagOf(const QObject* control) {
  return control ? control->property("Tag").toInt() : 0;
}
void SetTag(QObject* control, int tag) {
  control->setProperty("Tag", tag);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  // Single border: system menu and minimise box, no maximise, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont f = font();
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), f.family()});
  f.setPointSize(8);
  setFont(f);
  FSettingsFolder = ProgramFolder(QStringLiteral("Vonabel"), "VONABEL_HOME");

  BuildMenus();
  BuildStatusBar();
  pcRDS = new QTabWidget(this);
  pcRDS->setObjectName(QStringLiteral("pcRDS"));
  pcRDS->addTab(BuildConnectionPage(), QStringLiteral("Connection"));
  pcRDS->addTab(BuildProcessorPage(), QStringLiteral("Processor Params"));
  pcRDS->addTab(BuildRdsPage(), QStringLiteral("RDS Generator"));
  pcRDS->addTab(BuildFirmwarePage(), QStringLiteral("Firmware Update"));
  setCentralWidget(pcRDS);

  procTimer = new QTimer(this);
  procTimer->setObjectName(QStringLiteral("procTimer"));
  procTimer->setInterval(10);
  procTimer->start();

  // The designed client area; the menu bar comes on top of it.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

  activation_ = new WindowActivation(this);
  FormCreate();
}

TForm1::~TForm1() {
  // The connection goes with the window; the reader and writer it created go too.
  delete Vacomm1;
  Vacomm1 = nullptr;
  delete Getter;
  Getter = nullptr;
  delete Communicator;
  Communicator = nullptr;
}

QString TForm1::InitIniPath() const {
  return FSettingsFolder + QLatin1Char('/') + initini::kFileName;
}

void TForm1::FormCreate() {
  // The firmware page stays out of reach.
  pcRDS->setTabVisible(pcRDS->indexOf(pageUpdate), false);
  ClickedItem = -1;
  cxLabel49->hide();
  cbThirdInput->hide();
  edstationid_prev_top = edStationID->y();
  edstationid_prev_left = edStationID->x();
  lbStationId_prev_top = lbStationID->y();
  lbStationId_prev_left = lbStationID->x();
  cbAudioBackupEnabledClick(nullptr);
  for (int i = 0; i < static_cast<int>(BarLabels.size()); ++i) SetTag(BarLabels[i], i);
  InfoAction = 0;
  AbortSilently = false;
  FcurrInput = 0xFFFF;

  Getter = new TGetter;
  Getter->SetRepeats(5);
  Getter->SetItemWaitTimeMilliSecs(2000);
  Getter->SetItemSleepTimeAfterReadmS(50);
  Getter->OnGetStart = [this](int type, int count) { ItemGetStart(type, count); };
  Getter->OnGetEnd = [this](int type, bool result) { ItemGetEnd(type, result); };
  Getter->Onabort = [this](TGetter*, bool& grant) { AskAbort(nullptr, grant); };

  lvPresetName->clear();
  edProcName->setMaxLength(16);

  Vacomm1 = new TMycomm(this);
  Vacomm1->setObjectName(QStringLiteral("Vacomm1"));
  Vacomm1->SetPortsFolder(FSettingsFolder);
  Vacomm1->SetBaudrate(9600);
  Vacomm1->SetStopBits(StopBits::sb1);
  Vacomm1->SetParity(Parity::paNone);
  Vacomm1->SetDtrEnabled(true);
  Vacomm1->OnChangeState = [this](QObject* s, int o, int n) { CommStateChanged(s, o, n); };
  Vacomm1->OnRxFlag = [this](QObject* s) { VaComm1RxFlag(s); };
  Vacomm1->OnTcpError = [this](QObject* s) {
    if (const auto* socket = qobject_cast<QAbstractSocket*>(s)) FSocketError = socket->errorString();
  };
  Vacomm1->SetMonitorEvents(commevent::kRxFlag);
  CreateDecoder();

  FJustSelected = false;
  SetGotInfo(false);
  edStationID->setMaxLength(16);
  mbUploader->clear();

  FillPortList();
  // The port list raises its change only on the operator's choice, so loading the settings
  // selects a port without acting on it.
  LoadInitIni();
  Vacomm1->SetSocketAddress(edIP->text());
  Vacomm1->SetSocketPort(seIpPort->value());
  Vacomm1->SetCommOnIp(rbConnIntface->ItemIndex() > 0);
  rbConnIntfaceClick(nullptr);
  if (rbConnIntface->ItemIndex() <= 0) cbSerialPortChange(nullptr);

  FillCountryList();
  LowestAfFreq = Allow875AfOption ? 87.5 : 87.6;
  FileVersionMaj = 0;
  FileVersionMin = 0;
  TransferError = false;

  Communicator = new TCommunicator;
  Communicator->OnError = [this](QObject* s) { CommError(s); };
  Communicator->OnRetry = [this](QObject* s) { CommRetry(s); };
  Communicator->OnAbort = [this](QObject* s, bool& grant) { AskAbort(s, grant); };

  sBarProgress->setValue(0);
  FillRdsLists();
  pcRDS->setCurrentIndex(0);
  pcProcessor->setCurrentIndex(0);
  BindTransferCommands();
}

void TForm1::FormActivate() {
  pcRdsPagesChange(nullptr);
  quint16 major, minor, release, build;
  GetExeVersion(major, minor, release, build);
  setWindowTitle(QString::asprintf("Vonabel  Ver. %d.%d.%d.%d", major, minor, release, build));
  SYS_MAJ = major;
  SYS_MIN = minor;
  ResetDeviceView();
}

void TForm1::FormCloseQuery() {
  procTimer->stop();
  // Lets pending events (a last answer, a state change) run before the settings are written.
  const bool never = false;
  WaitWithMessages(kSettleMs, never);
  SaveInitIni();
  Halt(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FClosing) {
    event->ignore();
    return;
  }
  FClosing = true;
  FormCloseQuery();
  event->accept();
}

// Activation, as the console means it: the window's first showing, and the focus coming to it
// from another of the program's own non-modal windows. The focus coming back from one of the
// program's dialogs (message boxes, questions, file dialogs, the destination-preset dialog) or
// from another program is not an activation, so it neither rewrites the title nor forgets the
// device.
bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::Show && !FActivatedOnce) {
    FActivatedOnce = true;
    FormActivate();
  } else if (e->type() == QEvent::WindowActivate && FActivatedOnce &&
             activation_->CameFromOwnNonModalWindow(windowHandle())) {
    FormActivate();
  }
  return QMainWindow::event(e);
}
