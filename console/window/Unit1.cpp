// TForm1: construction, the start-up order, activation and the close.
#include "console/window/Unit1.h"

#include <QAbstractSocket>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include "console/core/AnswerDecoder.h"
#include "console/core/device/InitIni.h"
#include "console/core/processor/PresetOnAir.h"
#include "console/core/rds/AfCodes.h"
#include "console/core/rds/RdsWriteSequencer.h"
#include "console/window/ConnectionPage.h"
#include "console/window/DestPresetDialog.h"
#include "console/window/FirmwarePage.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/controls/BarTicker.h"
#include "console/window/controls/InputLabel.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "platform/AppPaths.h"
#include "platform/WindowActivation.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScrollPastUnfocusedControls.h"

std::function<void(int)> TForm1::Halt = [](int exitCode) { QCoreApplication::exit(exitCode); };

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
  const TProgramFolder settingsFolder = ProgramFolder(QStringLiteral("Vonabel"), "VONABEL_HOME");
  FSettingsFolder = settingsFolder.Path;
  settingsFolderError_ = settingsFolder.Error;

  BuildMenus();
  BuildStatusBar();
  barTicker_ = new TBarTicker(this);
  pcRDS = new QTabWidget(this);
  pcRDS->setObjectName(QStringLiteral("pcRDS"));
  pageGeneral = new TConnectionPage;
  pgAudioProcessor = new TProcessorPage(State, *barTicker_);
  pageRDSGen = new TRdsEditorPage(State);
  pageUpdate = new TFirmwarePage;
  pcRDS->addTab(pageGeneral, QStringLiteral("Connection"));
  pcRDS->addTab(pgAudioProcessor, QStringLiteral("Processor Params"));
  pcRDS->addTab(pageRDSGen, QStringLiteral("RDS Generator"));
  pcRDS->addTab(pageUpdate, QStringLiteral("Firmware Update"));
  BuildPageArea();
  // A page that scrolls scrolls under the wheel: it changes only the value control with the
  // focus, here and in the dialogs the window owns.
  ScrollPastUnfocusedControls(this);

  procTimer = new QTimer(this);
  procTimer->setObjectName(QStringLiteral("procTimer"));
  procTimer->setInterval(10);
  procTimer->start();
  barTicker_->ShareWakeUps(*procTimer);

  // The native window now, so that the frame around it is known where the platform tells it
  // before showing: the window is placed by its frame.
  winId();
  FitToContent();
  FollowFreeAreas();
  if (const QScreen* s = screen())
    move(s->availableGeometry().center() - QRect(QPoint(), frameGeometry().size()).center());

  activation_ = new WindowActivation(this);
  FormCreate();
  frmDestPreset = new TfrmDestPreset(this);
}

TForm1::~TForm1() {
  // The connection goes with the window; the reader and writer of the state go after it.
  delete Vacomm1;
  Vacomm1 = nullptr;
}

QString TForm1::InitIniPath() const {
  return FSettingsFolder + QLatin1Char('/') + initini::kFileName;
}

void TForm1::FormCreate() {
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  TSystemSetupPage& setup = *pgAudioProcessor->Setup;
  TRdsEditorPage& rds = *pageRDSGen;
  // The firmware page stays out of reach.
  pcRDS->setTabVisible(pcRDS->indexOf(pageUpdate), false);
  setup.cxLabel49->hide();
  setup.cbThirdInput->hide();
  rds.edstationid_prev_top = rds.edStationID->y();
  rds.edstationid_prev_left = rds.edStationID->x();
  rds.lbStationId_prev_top = rds.lbStationID->y();
  rds.lbStationId_prev_left = rds.lbStationID->x();
  setup.RdsMuteTicked = [&rds] { return rds.cbRdsMute->isChecked(); };
  setup.cbAudioBackupEnabledClick(nullptr);
  const auto& barLabels = pgAudioProcessor->BarLabels;
  for (int i = 0; i < static_cast<int>(barLabels.size()); ++i) SetTag(barLabels[i], i);
  InfoAction = 0;
  State.AbortSilently = false;
  FcurrInput = 0xFFFF;

  State.Getter = std::make_unique<TGetter>();
  TGetter& getter = *State.Getter;
  getter.SetRepeats(5);
  getter.SetItemWaitTimeMilliSecs(2000);
  getter.SetItemSleepTimeAfterReadmS(50);
  getter.OnGetStart = [this](int type, int count) { ItemGetStart(type, count); };
  getter.OnGetEnd = [this](int type, bool result) { ItemGetEnd(type, result); };
  getter.Onabort = [this](TGetter*, bool& grant) { AskAbort(nullptr, grant); };

  presets.lvPresetName->clear();
  presets.edProcName->setMaxLength(16);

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

  SetGotInfo(false);
  rds.edStationID->setMaxLength(16);
  CreateUploader();

  TConnectionPage& connection = *pageGeneral;
  connection.FillPortList(FSettingsFolder);
  // The port list raises its change only on the operator's choice, so loading the settings
  // selects a port without acting on it.
  LoadInitIni();
  Vacomm1->SetSocketAddress(connection.edIP->text());
  Vacomm1->SetSocketPort(connection.seIpPort->value());
  Vacomm1->SetCommOnIp(connection.rbConnIntface->ItemIndex() > 0);
  rbConnIntfaceClick(nullptr);
  if (connection.rbConnIntface->ItemIndex() <= 0) cbSerialPortChange(nullptr);
  BindConnectionPage();

  rds.FillCountryList();
  State.LowestAfFreq = LowestAfFreqFor(Allow875AfOption);
  State.FileVersionMaj = 0;
  State.FileVersionMin = 0;
  State.TransferError = false;

  State.Communicator = std::make_unique<TCommunicator>();
  TCommunicator& communicator = *State.Communicator;
  communicator.OnError = [this](QObject* s) { CommError(s); };
  communicator.OnRetry = [this](QObject* s) { CommRetry(s); };
  communicator.OnAbort = [this](QObject* s, bool& grant) { AskAbort(s, grant); };

  sBarProgress->setValue(0);
  rds.FillRdsLists(UsPtyOption, AsciiSafeOption);
  pcRDS->setCurrentIndex(0);
  pgAudioProcessor->pcProcessor->setCurrentIndex(0);
  BindTransferCommands();
  CreateRdsWriter();
  BindFirmwarePage();
  BindPresetCommands();
  BindFileDialogs();
  BindRdsFileCommands();
  BindSetupCommands();
  BindFileCommands();
}

void TForm1::FormActivate() {
  pageRDSGen->pcRdsPagesChange(nullptr);
  quint16 major, minor, release, build;
  GetExeVersion(major, minor, release, build);
  setWindowTitle(QString::asprintf("Vonabel  Ver. %d.%d.%d.%d", major, minor, release, build));
  State.SYS_MAJ = major;
  State.SYS_MIN = minor;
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
  const bool firstShow = e->type() == QEvent::Show && !FActivatedOnce;
  if (firstShow) {
    FActivatedOnce = true;
    FormActivate();
  } else if (e->type() == QEvent::WindowActivate && FActivatedOnce &&
             activation_->CameFromOwnNonModalWindow(windowHandle())) {
    FormActivate();
  }
  const bool handled = QMainWindow::event(e);
  // A page's controls were shown, hidden or relabelled (the model's layout): the window grows
  // where the page now needs more room. Moved onto another screen, or framed by the desktop once
  // shown, it may have another free area to fit.
  if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Move || e->type() == QEvent::Show)
    FitToContent();
  if (firstShow) ShowByFrame();
  return handled;
}
