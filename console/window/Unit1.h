#pragma once
// TForm1: the console's main window. It hosts the pages (each a class of its own that owns its
// controls) and keeps what spans them: start-up, the connection, the decoder's dispatch, the read
// sequences, transfer status and enabling, the passcode and the polling timer. It is implemented
// across files by concern:
//   Unit1.cpp             construction, start-up order, activation, close
//   Unit1_Layout.cpp      menus, status bar and the window's size
//   Unit1_Connection.cpp  interface, port, connect, state, receive mode
//   Unit1_InitIni.cpp     init.ini into and out of the window, "Store PassCode to disk"
//   Unit1_DeviceView.cpp  forgetting the device (ResetDeviceView)
//   Unit1_Decode.cpp      the receive-flag handler and the answer decoder's effects on the pages
//   Unit1_DeviceInfo.cpp  the information answer and the window laid out for the model
//   Unit1_Reads.cpp       the read sequences, transfer status, progress and abort
//   Unit1_Transfers.cpp   what the window does around every transfer, and a Connect pressed in one
//   Unit1_PassCode.cpp    log-in, keep-alive and the passcode change
//   Unit1_Timer.cpp       the 10 ms polling timer: meter polls and keep-alive
//   Unit1_Meters.cpp      the meter answers on the processor page, the on-air input
//   Unit1_DeviceWrite.cpp the one write routine of presets and setup bytes
//   Unit1_RdsWrite.cpp    the RDS write sequence wired to the window, Program Coder
//   Unit1_Firmware.cpp    the firmware loader and its page's commands
//   Unit1_Presets.cpp     the preset lists, putting a preset on air, Update and Save Onair
//   Unit1_RdsFiles.cpp    ".rds" files: the RDS menu's "Save Configuration" and "Load Configuration"
//   Unit1_StationId.cpp   the station ID written into the device's setup record ("Update")
//   Unit1_Setup.cpp       the system setup shown and gathered, the input change, the alarm time-out
//   Unit1_SetupFiles.cpp  the system file and single presets from the System and Processor menus
//   Unit1_FileDialogs.cpp the open and save dialogs of every kind of file the menus offer
// Every control carries its name as objectName; a Tag is the dynamic property "Tag".
#include <QMainWindow>

#include <functional>
#include <memory>
#include <span>

#include "console/core/ConsoleState.h"
#include "console/core/FileTypes.h"
#include "console/window/controls/ControlTag.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "platform/Headless.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QTabWidget;
class QTimer;
class WindowActivation;
class TAnswerDecoder;
class TBarTicker;
class TConnectionPage;
class TfrmDestPreset;
class TPresetOnAir;
class TFirmwarePage;
class TProcessorPage;
class TRdsEditorPage;
class TRdsWriteSequencer;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The window's designed client size (the window grows beyond it only where its pages need, and
  // stays within the screen's free area, where the pages scroll).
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

  // What the console knows of its device and of the transfer in progress; the decoder and the
  // pages share it.
  TConsoleState State;

  // ---- lifecycle (Unit1.cpp) ----
  void FormCreate();
  void FormActivate();
  void FormCloseQuery();

  // ---- connection (Unit1_Connection.cpp) ----
  void rbConnIntfaceClick(QObject* sender);
  void cbSerialPortChange(QObject* sender);
  void btConnectClick(QObject* sender);
  void CommStateChanged(QObject* sender, int oldState, int newState);
  void PollPortActive();
  bool CheckPortOpen();
  void SetRxMode(bool answerMode);
  // The connection is in block-write mode: the device's replies do not reach the decoder, so no
  // poll may go out (a firmware update leaves it so until the next read).
  bool BlockWriteMode() const;
  // How long a connect waits for the connection to open (tests shorten it).
  int ConnectWaitMs = kConnectWaitMs;

  // ---- init.ini (Unit1_InitIni.cpp) ----
  void LoadInitIni();
  void SaveInitIni();
  void mnuStorePasscodeClick(QObject* sender);
  // The first write of init.ini that fails says that the settings will not be kept, and why (the
  // settings folder and why it could not be made, when it could not); the console goes on with
  // what it holds.
  void InitIniWritten(const QString& error);
  // Where nobody sees the window (offscreen), its position means nothing to a later start on a
  // screen: init.ini keeps the one it holds.
  bool SavesWindowPosition = !RunsHeadless();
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
  // The operator granted an abort; the sequences stop when it is set.
  bool Fcanabort = false;
  // A transfer is running on the connection (TTransferScope): a read sequence, a block write, a
  // passcode change or a firmware update (each waits with the message loop running). A command
  // that would start another one meanwhile does nothing, and the polling timer sends nothing;
  // Connect waits until the last one has ended. Each command that starts a transfer runs it in a
  // scope of its own.
  bool TransferRunning() const;

  // ---- passcode (Unit1_PassCode.cpp) ----
  // Log-in with `code`, -1 for the number typed in edPassCode.
  void SendPassCode(int code);
  // Whether the keep-alive went.
  bool SendKeepAlive();
  void mnuChangePasscodeClick(QObject* sender);
  // How long each step of the passcode change waits for its answer (tests shorten it).
  int PassCodeWaitMs = 4000;

  // ---- polling timer (Unit1_Timer.cpp); its countdowns are State.Polling ----
  void procTimerTimer();

  // ---- meter display (Unit1_Meters.cpp) ----
  // A meter answer (State.Meters) on the processor page, then the on-air input.
  void ShowMeters();
  // The input labels for the on-air input and, when it changed, its preset on air in the preset
  // list. An input outside 0..3 changes nothing.
  void ShowOnAirInput(int input);

  // ---- preset and setup writes (Unit1_DeviceWrite.cpp) ----
  // Writes `count` bytes of a preset slot (item 9, `offsetOrIndex` the index; the bytes from the
  // source's start) or of the setup record (item 10, or 12; the bytes from `offsetOrIndex`) with
  // the block handshake, the polling timer stopped and the commands disabled meanwhile. A failure
  // (another item type included) shows "Error writing parameters". True when the device took it.
  bool WriteDeviceBlock(int itemType, int offsetOrIndex, std::span<const quint8> source, int count);
  // The terms of such a write, and of a command that runs more than one.
  static constexpr TTransferTerms kDeviceWriteTerms{.Bound = true,
                                                    .StopsPolling = true,
                                                    .Mode = TTransferTerms::TRxMode::Blocks,
                                                    .Locks = TTransferTerms::TLocks::Commands};
  template <class Record>
  bool WriteDeviceBlock(int itemType, int offsetOrIndex, const Record& source, int count) {
    return WriteDeviceBlock(itemType, offsetOrIndex,
                            std::span<const quint8>(RecordBytes(source), sizeof(Record)), count);
  }

  // ---- firmware loader (Unit1_Firmware.cpp) ----
  // "Load" (Tag 0) and "Update" (Tag 1) of the firmware page.
  void AdvGlowButton3Click(QObject* sender);
  // The NVRAM test: the first of 52 bytes from address 0 shown in the title.
  void Button2Click(QObject* sender);

  // ---- RDS write (Unit1_RdsWrite.cpp) ----
  void btProgramCoderClick(QObject* sender);
  // One kind of RDS item (the RDS page's Tag) with the mode of the button (1, or 128 for only
  // what was changed).
  void RdsWrite(int item, int mode);
  // The AF validation; `saving` for the file save. False: go no further.
  bool Validate(bool saving);

  // ---- station ID (Unit1_StationId.cpp) ----
  // After the question, the station ID into the setup record and its 16 bytes to the device.
  void btUpdateSIDClick(QObject* sender);

  // ---- ".rds" files (Unit1_RdsFiles.cpp) ----
  void Save1Click(QObject* sender);
  void Load1Click(QObject* sender);
  // The RDS data set into the file at `path`, or out of it; false (after a message) when the
  // operator stopped it or it failed, leaving the file, or the editor, as it was.
  bool SaveSettings(const QString& path);
  bool LoadSettings(const QString& path);

  // ---- presets (Unit1_Presets.cpp) ----
  // The preset list, the preset choices of the setup page, the destination dialog's list and the
  // "Save Preset to disk" entries, from the preset slots.
  void FillPresetLists();
  // The preset of the selected list entry in the editors; "Save Onair" enabled exactly on the
  // modified copy.
  void ShowPreset();
  // The setup display's part on preset models: the entry of slot 0's PresetIndex selected and its
  // position kept in the list's Tag as the one on air, and the preset shown.
  void ShowOnAirPreset();
  // "Update": on the presets tab (or with no sender, after a preset file load) the edited preset
  // when it changed (always with no sender), else the whole setup record.
  void btUpdateOnair(QObject* sender);
  // Puts the selected preset on air. The operator's double click passes the list; program code
  // that already runs a transfer (the preset file load) passes no sender.
  void lvPresetNameDblClick(QObject* sender);
  // "Save Onair": the on-air preset stored into the user preset the operator picks.
  void btSaveProcOnairClick(QObject* sender);

  // ---- the system setup (Unit1_Setup.cpp) ----
  // What the device model makes of the setup record.
  TSetupModel SetupModel() const;
  // SystemSetup in the editors (and the station ID while the RDS page is hidden).
  void ShowSetup();
  // The editors into `setup` (always SystemSetup), with the RDS page's RadioText and mute boxes.
  void SetupFromControls(TSetupRecord& setup);
  // A click on an input label under the level bars: that input on air, after a question.
  void lbNetInputClick(QObject* sender);
  // "set alarm timeout >": the alarm time-out editor of the setup page.
  void btSetAlarmTimeoutClick(QObject* sender);

  // ---- system and preset files (Unit1_SetupFiles.cpp) ----
  void btLoadSysConfigClick(QObject* sender);
  void btSaveSysconfigClick(QObject* sender);
  // "Load preset to OnAir": a preset file read and put on air.
  void Load2Click(QObject* sender);
  // An entry of "Save Preset to disk": its user preset (or the modified copy) into a file.
  void ProcSave1Click(QObject* sender);

  // ---- the file dialogs (Unit1_FileDialogs.cpp) ----
  // The open and save dialogs for a kind of file (the save dialog proposes `proposedName` and
  // asks before it replaces a file): the chosen path, empty when cancelled. Tests answer them.
  std::function<QString(const TFileKind& type)> OpenDialog1;
  std::function<QString(const TFileKind& type, const QString& proposedName)> SaveDialog1;

  // ---- the connection ----
  TMycomm* Vacomm1 = nullptr;

  // ---- window fields ----
  int InfoAction = 0;
  int FcurrInput = 0xFFFF;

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

  // ---- the pages of pcRDS ----
  // pcRDS scrolls in the window where the screen's free area cannot hold it.
  QTabWidget* pcRDS = nullptr;
  TConnectionPage* pageGeneral = nullptr;
  TProcessorPage* pgAudioProcessor = nullptr;
  TRdsEditorPage* pageRDSGen = nullptr;
  // Its tab stays hidden.
  TFirmwarePage* pageUpdate = nullptr;

  // The destination-preset dialog, created with the window and kept.
  TfrmDestPreset* frmDestPreset = nullptr;

  // The 10 ms polling timer; it runs from the start.
  QTimer* procTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // The pages' layout requests, which stop at the scroll area around them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Menus, status bar and the window's size (Unit1_Layout.cpp).
  void BuildMenus();
  void BuildStatusBar();
  // pcRDS in the window, in a frameless scroll area that shows its scroll bars only where the
  // window cannot show the pages whole.
  void BuildPageArea();
  // The client size that shows the pages whole: the designed size, or larger where the pages
  // shown need more room for their texts in the desktop's fonts; it never shrinks.
  QSize ContentSize();
  // The window at ContentSize, or as much of it as the free area of the screen it is on now
  // holds (the pages then scroll); a window that changed size stays within that area.
  void FitToContent();
  // At the first showing, before the platform shows the window: its frame's top left corner, which
  // pos() gives and the close stores, where pos() says.
  void ShowByFrame();
  // A free area that changes (a panel appears or grows) fits the window again, as a move does.
  void FollowFreeAreas();
  // The pages' controls bound to the window's handlers.
  void BindConnectionPage();
  void BindFirmwarePage();
  // The decoder and the commands of the reads and the passcode, bound at start-up.
  void CreateDecoder();
  void BindTransferCommands();
  // The RDS write sequence, bound to the window and the RDS page at start-up.
  void CreateRdsWriter();
  // The preset commands bound, and the steps that put a preset on air given this window's part.
  void BindPresetCommands();
  // A preset choice written or refused (the list, its Tag, the per-input choice).
  void PresetChosen(int position, bool written);
  void BindFileDialogs();
  void BindRdsFileCommands();
  void BindSetupCommands();
  void BindFileCommands();
  // The window's tabs, menus and station identifier laid out for the model of an accepted
  // information answer, its pages laid out by themselves; another model after a changeover one
  // closes the window.
  void LayoutForModel();
  // The processor read of btReadProcessorClick, for sequences that already run.
  void ReadProcessor();
  void ReadCoderFailed();
  // The firmware loader on the connection, its report into the firmware page.
  void CreateUploader();
  void UpdateFirmware();
  // An effect of the running transfers' terms starts or stops: the polling timer, the receive
  // mode, the commands and the connection's own controls; after the last transfer, a Connect
  // pressed meanwhile.
  void TransferEffect(TTransferEffect effect, bool holds);
  void ConnectAfterTransfer();
  // A Connect pressed while a transfer runs waits for its end, shown in the status bar and on the
  // Connect button; or it no longer waits.
  void SetConnectDeferred(bool value);
  // Connect, the interface choice and the menus, which would close the connection or send frames.
  void SetConnectionControlsEnabled(bool value);

  QString FSettingsFolder;
  QString settingsFolderError_;  // why FSettingsFolder could not be made
  bool unkeptSettingsSaid_ = false;
  // The socket's last error, for the Connection page's report of a failed connect.
  QString FSocketError;
  bool FGotInfo = false;
  // What the last accepted information answer said: the firmware 3.2 rules, a stereo coder.
  bool Fconform32xx = false;
  bool FStereoCoder = false;
  // The changeover layout has been made; it is not undone for the run.
  bool FChangeoverLayout = false;
  bool FInTimerTick = false;
  // Connect was pressed while a transfer ran: the connection opens once the transfer has ended.
  bool connectDeferred_ = false;
  // "Waiting to connect" in the status bar, shown while that Connect waits.
  QLabel* connectWaiting_ = nullptr;
  // The one tick of the processor page's level bars.
  TBarTicker* barTicker_ = nullptr;
  std::unique_ptr<TAnswerDecoder> FDecoder;
  std::unique_ptr<TRdsWriteSequencer> FRdsWriter;
  std::unique_ptr<TPresetOnAir> FPresetOnAir;
  bool FClosing = false;
  bool FActivatedOnce = false;
  QScrollArea* pageArea_ = nullptr;
  QSize contentSize_;
  // The window that had the focus before the current one, to tell what gave this window focus.
  WindowActivation* activation_ = nullptr;
};
