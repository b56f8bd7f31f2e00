#pragma once
// TForm1: the console's main window. One class, implemented across files by concern:
//   Unit1.cpp             construction, start-up order, activation, close
//   Unit1_Layout*.cpp     the pages' controls (one file per page), menus and status bar
//   Unit1_Connection.cpp  the Connection page: interface, port, connect, state, receive mode
//   Unit1_InitIni.cpp     init.ini into and out of the window, "Store PassCode to disk"
//   Unit1_DeviceView.cpp  forgetting the device (ResetDeviceView)
//   Unit1_Decode.cpp      the receive-flag handler and the answer decoder's effects on the window
//   Unit1_DeviceInfo.cpp  the information answer and the window laid out for the model
//   Unit1_Reads.cpp       the read sequences, transfer status, progress and abort
//   Unit1_PassCode.cpp    log-in, keep-alive and the passcode change
//   Unit1_Timer.cpp       the 10 ms polling timer
//   Unit1_Pending.cpp     handlers whose work lands with the RDS, preset and system pages
// Every control carries its name as objectName; a Tag is the dynamic property "Tag".
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "console/ConsoleState.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWindow;
class WindowActivation;
class TAnswerDecoder;
class TCommunicator;
class TGetter;
class TMycomm;
class TRadioGroup;
class TStringGrid;

// ---- program-wide state of the console ------------------------------------------------------

// The item reader and the block writer; created by the main window at start-up, they live as
// long as it does.
extern TGetter* Getter;
extern TCommunicator* Communicator;

// Grant the next abort without asking.
extern bool AbortSilently;
// Lowest frequency accepted as an AF: 87.5 MHz with the init.ini option Allow_875_AF, else 87.6.
extern double LowestAfFreq;
// Version of the RDS files written.
extern int FileVersionMaj;
extern int FileVersionMin;
// The last read or write failed.
extern bool TransferError;
// Flag of the connect wait, set by PollPortActive.
extern bool PortOpened;
// The program's own major and minor version.
extern int SYS_MAJ;
extern int SYS_MIN;

// Bits of the RDS flags record.
inline constexpr int RdsEnabledMask = 1;
inline constexpr int RtEnabledMask = 4;
inline constexpr int MsMask = 32;
inline constexpr int TaMask = 64;
inline constexpr int TpMask = 128;

// The "Tag" of a control (0 when unset).
int TagOf(const QObject* control);
void SetTag(QObject* control, int tag);

// The window is also the console's device state (records, countdown, passcode state) that the
// decoder, the reads, the passcode and the meters share.
class TForm1 : public QMainWindow, public TConsoleState {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The window's designed client size.
  static constexpr int kClientWidth = 689;
  static constexpr int kClientHeight = 515;
  static constexpr int kConnectWaitMs = 5000;
  static constexpr int kSettleMs = 500;

  // How the close ends the program; the program sets an immediate process exit, tests keep the
  // default (leave the event loop).
  static std::function<void(int exitCode)> Halt;

  // The folder of init.ini (and of the comports folder).
  const QString& SettingsFolder() const { return FSettingsFolder; }
  QString InitIniPath() const;

  // ---- lifecycle (Unit1.cpp) ----
  void FormCreate();
  void FormActivate();
  void FormCloseQuery();

  // ---- Connection page (Unit1_Connection.cpp) ----
  void rbConnIntfaceClick(QObject* sender);
  void cbSerialPortChange(QObject* sender);
  void btConnectClick(QObject* sender);
  void CommStateChanged(QObject* sender, int oldState, int newState);
  void PollPortActive();
  bool CheckPortOpen();
  void SetRxMode(bool answerMode);
  // How long a connect waits for the connection to open (tests shorten it).
  int ConnectWaitMs = kConnectWaitMs;

  // ---- init.ini (Unit1_InitIni.cpp) ----
  void LoadInitIni();
  void SaveInitIni();
  void mnuStorePasscodeClick(QObject* sender);
  bool AsciiSafeOption = true;
  bool Allow875AfOption = false;
  bool UsPtyOption = false;

  // ---- device view (Unit1_DeviceView.cpp) ----
  void ResetDeviceView();
  bool GotInfo() const { return FGotInfo; }
  void SetGotInfo(bool value);

  // ---- answer decoder (Unit1_Decode.cpp) ----
  void VaComm1RxFlag(QObject* sender);
  void Decode(const QByteArray& text);

  // ---- device information and model rules (Unit1_DeviceInfo.cpp) ----
  // An information answer (the whole frame): information lines, version rules, model layout.
  void InfoReceived(const QByteArray& frameText);
  bool Conform32xx() const { return Fconform32xx; }
  void SetConform32xx(bool value);
  void ShowStereoCoderControls(bool value);
  void ShowMpxDecoder();

  // ---- reads, transfer status and abort (Unit1_Reads.cpp) ----
  void ItemGetStart(int itemType, int itemCount);
  void ItemGetEnd(int itemType, bool getResult);
  void AskAbort(QObject* sender, bool& canAbort);
  void CommError(QObject* sender);
  void CommRetry(QObject* sender);
  void OnProgress(QObject* sender, int progress);
  void btReadClick(QObject* sender);
  void btReadCoderClick(QObject* sender);
  void btReadProcessorClick(QObject* sender);
  void btAbortClick(QObject* sender);
  void RdsRead(int item);
  bool ReadAllRds();
  void ReadInfo();
  void ReadAfLists();
  void ReadRadioTexts();
  void ReadPsNames();
  void ReadFlags();
  void ReadPresets();
  void ReadSetup();
  void SetControlsEnabled(bool value);
  void pcRdsPagesChange(QObject* sender);
  void pcProcessorChange(QObject* sender);
  // The operator granted an abort; the sequences stop when it is set.
  bool Fcanabort = false;
  // A read sequence or passcode change is running (it waits with the message loop running);
  // a command that would start another one meanwhile does nothing.
  bool TransferRunning() const { return FTransferDepth > 0; }

  // ---- passcode (Unit1_PassCode.cpp) ----
  // Log-in with `code`, -1 for the number typed in edPassCode.
  void SendPassCode(int code);
  void SendKeepAlive();
  void mnuChangePasscodeClick(QObject* sender);
  // How long each step of the passcode change waits for its answer (tests shorten it).
  int PassCodeWaitMs = 4000;

  // ---- polling timer (Unit1_Timer.cpp) ----
  void procTimerTimer();
  // Ticks until the next keep-alive.
  int KeepAliveCountdown = 3000;

  // ---- work of other pages (Unit1_Pending.cpp) ----
  void cbAudioBackupEnabledClick(QObject* sender);
  void RdsCleanup();
  void lbListsItemClick(int index);
  void RdsWrite(int item, int mode);
  void FillPresetLists();
  void ShowSetup();

  // ---- the connection ----
  TMycomm* Vacomm1 = nullptr;

  // ---- window fields ----
  std::array<QProgressBar*, 8> InLevelBars{};
  std::array<QProgressBar*, 2> OutLevelBars{};
  std::array<QLabel*, 4> BarLabels{};
  std::array<QFrame*, 4> Shapes{};
  int ClickedItem = -1;
  int edstationid_prev_top = 0;
  int edstationid_prev_left = 0;
  int lbStationId_prev_top = 0;
  int lbStationId_prev_left = 0;
  int InfoAction = 0;
  int FcurrInput = 0xFFFF;
  bool FJustSelected = false;

  // ---- menus ----
  QAction* btPassCodeMnu = nullptr;
  QAction* btChangePasscodeC = nullptr;
  QAction* btStorePasscode = nullptr;
  QAction* btProcessorMnu = nullptr;
  QAction* btSaveProc = nullptr;
  QMenu* Save2 = nullptr;
  QAction* btLoadProcess = nullptr;
  QAction* btRdsMnu = nullptr;
  QAction* btRdsLoad = nullptr;
  QAction* btRDSSave = nullptr;
  QAction* btSystemMnu = nullptr;
  QAction* btLoadSysConfig = nullptr;
  QAction* btSaveSysconfig = nullptr;
  QAction* btMnuAbort = nullptr;
  // The File menu of the RDS commands; it is not attached to the window.
  QMenu* File1 = nullptr;
  QAction* Load1 = nullptr;
  QAction* Save1 = nullptr;

  // ---- status bar: panel 0 progress 0..100, panel 1 state text ----
  QProgressBar* sBarProgress = nullptr;
  QLabel* sBarText = nullptr;

  // ---- pages ----
  QTabWidget* pcRDS = nullptr;
  QWidget* pageGeneral = nullptr;
  QWidget* pgAudioProcessor = nullptr;
  QWidget* pageRDSGen = nullptr;
  QWidget* pageUpdate = nullptr;

  // Connection page.
  TRadioGroup* rbConnIntface = nullptr;
  QLabel* lbComStatus = nullptr;
  QComboBox* cbSerialPort = nullptr;
  QLineEdit* edIP = nullptr;
  QLabel* lbPort = nullptr;
  QSpinBox* seIpPort = nullptr;
  QPushButton* btConnect = nullptr;
  // Why the last connect did not open the connection (empty after a good one).
  QLabel* lbConnectResult = nullptr;
  QListWidget* lbProcInfo = nullptr;
  QPushButton* btInfo = nullptr;
  QGroupBox* gbPassCode = nullptr;
  QLineEdit* edPassCode = nullptr;
  QLineEdit* edNewCode = nullptr;
  QLineEdit* edConfirmNewCode = nullptr;

  // Processor page.
  QTabWidget* pcProcessor = nullptr;
  QWidget* pgProcPresets = nullptr;
  QWidget* pgProgAudioIO = nullptr;
  QWidget* pgProcSys = nullptr;
  QListWidget* lvPresetName = nullptr;
  QLineEdit* edProcName = nullptr;
  QLabel* lbOnair = nullptr;
  QGroupBox* gbProcCmds = nullptr;
  QPushButton* btReadProcessor = nullptr;
  QPushButton* btSaveProcOnair = nullptr;
  QGroupBox* gbLevels = nullptr;
  QLabel* lbOutput = nullptr;
  QCheckBox* cbAudioBackupEnabled = nullptr;
  QLabel* lbMainInput = nullptr;
  QComboBox* cbMainAudioInput = nullptr;
  QLabel* lbBackInput = nullptr;
  QComboBox* cbBackAudioInput = nullptr;
  QLabel* cxLabel49 = nullptr;
  QComboBox* cbThirdInput = nullptr;

  // RDS page.
  QTabWidget* pcRdsPages = nullptr;
  QWidget* pageFlags = nullptr;
  QWidget* pagePS = nullptr;
  QWidget* pageRadioText = nullptr;
  QWidget* pageAF = nullptr;
  QGroupBox* gbFlags = nullptr;
  QLabel* lbStationID = nullptr;
  QLineEdit* edStationID = nullptr;
  QPushButton* btUpdateSID = nullptr;
  QComboBox* cbPTY = nullptr;
  QComboBox* cbCountryCode = nullptr;
  QComboBox* cbCoverage = nullptr;
  QLineEdit* edPI = nullptr;
  QCheckBox* cbTA = nullptr;
  QCheckBox* cbTP = nullptr;
  QCheckBox* cbMusicspeech = nullptr;
  QCheckBox* cbArtificialHead = nullptr;
  QCheckBox* cbCompressed = nullptr;
  QCheckBox* cbRtEnabled = nullptr;
  QCheckBox* cbStereo = nullptr;
  QGroupBox* gbRdsAudioMute = nullptr;
  QCheckBox* cbRdsMute = nullptr;
  QPushButton* btSetAlarmTimeout = nullptr;
  TStringGrid* grPS = nullptr;
  TStringGrid* grRT = nullptr;
  TStringGrid* grAFS = nullptr;
  QListWidget* lbLists = nullptr;
  QWidget* menuBox = nullptr;
  QGroupBox* gbRdsGeneralCmds = nullptr;
  QPushButton* btReadCoder = nullptr;
  QPushButton* btProgramCoder = nullptr;
  QPushButton* btAbort = nullptr;
  QGroupBox* gbRdsPageCmds = nullptr;
  QPushButton* btWrite = nullptr;
  QPushButton* btWriteModified = nullptr;
  QPushButton* btClearAll = nullptr;
  QPushButton* btClearSelected = nullptr;
  QPushButton* btRead = nullptr;

  // Firmware page (its tab stays hidden).
  QPlainTextEdit* mbUploader = nullptr;
  QPushButton* AdvGlowButton3 = nullptr;
  QPushButton* AdvGlowButton4 = nullptr;

  // The 10 ms polling timer; it runs from the start.
  QTimer* procTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Layout, one builder per page (Unit1_Layout*.cpp).
  void BuildMenus();
  void BuildStatusBar();
  QWidget* BuildConnectionPage();
  QWidget* BuildProcessorPage();
  QWidget* BuildRdsPage();
  QWidget* BuildFirmwarePage();
  // The connect icons: 0 disconnected, 1 connected.
  void SetConnectImage(int index);
  // The decoder and the commands of the reads and the passcode, bound at start-up.
  void CreateDecoder();
  void BindTransferCommands();
  // The window laid out for the model of an accepted information answer.
  void LayoutForModel();
  // The processor read of btReadProcessorClick, for sequences that already run.
  void ReadProcessor();
  void ReadCoderFailed();
  // Fills the lists and grids of the RDS page at start-up.
  void FillCountryList();
  void FillRdsLists();
  void FillPortList();

  QString FSettingsFolder;
  // The socket's last error, for the Connection page's report of a failed connect.
  QString FSocketError;
  bool FGotInfo = false;
  bool Fconform32xx = false;
  // The changeover layout has been made; it is not undone for the run.
  bool FChangeoverLayout = false;
  int FTransferDepth = 0;
  bool FInTimerTick = false;
  std::unique_ptr<TAnswerDecoder> FDecoder;
  bool FClosing = false;
  bool FActivatedOnce = false;
  // The window that had the focus before the current one, to tell what gave this window focus.
  WindowActivation* activation_ = nullptr;
};
