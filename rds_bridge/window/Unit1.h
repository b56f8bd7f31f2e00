#pragma once
// TForm1, the RDS bridge's main window: everything the bridge does runs from here. Its pages
// ("Artist-Title", "Monitor", "Debug"), status lamps, log, menus and tray icon; its start-up (the
// settings read, the encoder port opened), activation (the two 100 ms timers started) and close
// (stop frames sent, settings saved).
//
// The class is split by concern:
//   Unit1.cpp          creation, activation, close, UpdateControls, SetPort, caption
//   Unit1_Layout.cpp   the controls, pages and menus
//   Unit1_Config.cpp   ReadConfig and WriteConfig (tressik.ini)
//   Unit1_Log.cpp      the log memo and the day log
//   Unit1_Native.cpp   the encoder's native protocol and its bare frames (stops, TA)
//   Unit1_Tray.cpp     tray icon, minimise and restore
//   Unit1_Timers.cpp   the main timer
//   Unit1_Debug.cpp    the debug page's buttons
//   Unit1_Schedule.cpp the weekly schedule's status change and the schedule window
//   Unit1_Configuration.cpp the configuration window: filled, shown, taken back
//   Unit1_InstantPs.cpp the instant PS window
//   Unit1_NowPlaying.cpp the now-playing pass, the File menu and "Send title now"
//   Unit1_RadioText.cpp RadioText and RT+ on the encoder, and the reset after a failure
//   Unit1_DynPs.cpp    the dynamic PS on the encoder
//   Unit1_ClockTime.cpp the clock-time job
#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/DynamicPs.h"
#include "rds_bridge/core/NativeProtocol.h"
#include "rds_bridge/core/NowPlayingFile.h"
#include "rds_bridge/core/WordFilter.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/core/uschedule.h"

class QAction;
class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class TMycomm;
class TPathLabel;
class TStatusLamp;
class TfrmConfig;
class TfrmSchedule;
class Tfrm_instamessage;
class WindowActivation;

// Lamp colours (Windows colour values 0x00BBGGRR).
namespace lampcolor {
constexpr quint32 kOff = 0x404040;
constexpr quint32 kGreen = 0xEC35;
constexpr quint32 kRed = 0xFF;
constexpr quint32 kBlue = 0xFF962D;  // RadioText; also the normal caption colour of lbRt, lbPS
constexpr quint32 kOrange = 0x66FF;  // TA on
constexpr quint32 kGrey = 0x808080;  // lbRt, lbPS while the schedule holds RDS back
}  // namespace lampcolor

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // FormCreate: builds the window, the connection and the lists, reads the settings and opens
  // the encoder port.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- lifecycle (Unit1.cpp) ----
  void FormActivate();
  // The close query (never refuses): timers off, stop frames when connected.
  bool FormCloseQuery();
  // The close: tray icon hidden, settings saved.
  void FormClose();
  // Closes the port, applies the serial line settings and the port number, opens; true when open.
  bool SetPort(int portNumber);
  // Caption, lamps, edits and log visibility in line with the settings.
  void UpdateControls();
  // "Tressik V:" + version + the layout text + " - " + MyId; the tray hint is MyId.
  void UpdateCaption();
  // Shown by a second start of the program, which then ends.
  static void JvAppInstances1Rejected();

  // ---- settings (Unit1_Config.cpp) ----
  // Settings from tressik.ini, and onto the port and the controls that show them.
  void ReadConfig();
  // Writes schedule.ini and tressik.ini; false when tressik.ini could not be written. Each file
  // not written is said.
  bool WriteConfig();
  QString SettingsFile() const;
  // A file of the bridge's that could not be written, and why: "Unable to write to" the file and
  // the reason, on the standard error and in the log. The reason of a file whose folder could not
  // be made is that folder and why.
  void SayNotWritten(const QString& path, const QString& reason);
  // A value of tressik.ini the bridge does not take as written: the line, naming the file, on the
  // standard error and in the log.
  void SayInvalidSetting(const QString& line);

  // ---- log (Unit1_Log.cpp) ----
  // Adds one line to the log memo (control characters become blanks); Memo2Change does the rest.
  void AddLogLine(const QString& line);
  // After each added line: the line to the day log when SaveLog is on.
  void Memo2Change();
  void Clear1Click();
  void LogTcpError(QObject* sender);

  // ---- native protocol (Unit1_Native.cpp) ----
  void VaComm1RxChar(QObject* sender, int count);
  // The debug page's test PS job.
  void Button4Click();
  // RadioText and RT+ off: the RT+ stop frame (native protocol on).
  void StopHandleRTplus();
  // TA on or off: its frame twice, 500 ms apart, and the TA lamp.
  void SendTa(bool on);

  // ---- now-playing pass (Unit1_NowPlaying.cpp) ----
  // One pass over the now-playing file. With a sender, only for `fileName` equal to the watched
  // FileName; without one (the debug page's "Test"), artist and title come from Edit1 and Edit2.
  // A pass asked for while one runs (inside a sender's wait) follows when that one ends.
  void OnFChanged(QObject* sender, const QString& fileName);
  // The tray's "Send title now": the file's commands and item again, even when unchanged.
  void Sendtitlenow1Click();
  // The File menu: a layout and its file chosen, saved, and read at once.
  void SetXML1Click(QAction* item);
  // The open dialog of the File menu (a test may answer it): the chosen file, or empty.
  std::function<QString(const QString& filter)> OpenDialog1;

  // ---- RadioText (Unit1_RadioText.cpp) ----
  enum TRadioTextResult : int {
    rtSent = 0,         // the native RadioText job went out
    rtNotSent = 1,      // nothing to send, the native protocol is off, or RadioText was
                        // stopped while it waited (UECP may have gone out)
    rtFailed = 2,       // the port is down, or the encoder did not answer
    rtEncoderBusy = 3,  // another job holds the encoder: nothing went out, try again when free
  };
  // The RadioText of LastArtist and LastTitle, over UECP when on, then as the native job.
  TRadioTextResult SendRadioText();
  // Full reset after a failure: RadioText and dynamic PS stopped, the next pass sends again.
  void ResetAfterRtStop();
  // A failure the bridge survives: logged as "<class>raised <message>", then the full reset.
  void ResetAfterFailure(const QString& className, const QString& message);

  // ---- dynamic PS (Unit1_DynPs.cpp) ----
  // Dynamic PS reset without sending anything.
  void ClearHandlePs();
  // Dynamic PS off: reset and the PS stop frame (native protocol on).
  void StopHandlePs();
  // Starts the dynamic PS on LastArtist and LastTitle.
  void StartHandlePs();
  // One step, once a second from the main timer.
  void HandlePs();
  // One PS job (at most 8 characters); true when its data went out.
  bool SendDynPS(const QByteArray& text, quint8 duration, quint8 flags);

  // ---- clock time (Unit1_ClockTime.cpp) ----
  // The clock-time job for `now` plus OffsetMins; false only when another job held the encoder.
  bool SendCT(const QDateTime& now);

  // ---- tray and window state (Unit1_Tray.cpp) ----
  void ApplicationEvents1Minimize();
  void TrayIcon1DblClick();
  void Show1Click();
  void Exit1Click();

  // ---- timers (Unit1_Timers.cpp; the watch in Unit1_NowPlaying.cpp) ----
  void ThdtimerTimer();
  void fchangetimerTimer();

  // ---- weekly schedule (Unit1_Schedule.cpp) ----
  // The scheduler's status changed: lamps, and either the watched file (customer mode) or RDS
  // held back (TA off, PS and RT+ stopped, captions grey) and let through again.
  void SchedulerStatusChanged(TScheduler* sender);
  // Tools > "Scheduler": the schedule window, modal; then the settings and schedule.ini saved.
  void mnSchedulerClick();

  // ---- configuration window (Unit1_Configuration.cpp) ----
  // Tools > "Configuration": the window filled from the settings and shown modally. OK takes the
  // values back, moves the port when the connection changed, saves and refreshes the lamps; any
  // other close puts the port back as it was. Both hold the reconnect off for 5 s.
  void Configuration1Click();

  // ---- instant PS (Unit1_InstantPs.cpp) ----
  // Tools > "Instant PS": the instant PS window, not modal.
  void InstantPS1Click();

  // ---- debug page (Unit1_Debug.cpp) ----
  void Button1Click();
  void Button2Click(QObject* sender);

  // ---- objects and state ----
  // Every setting of tressik.ini, read at creation and saved by WriteConfig.
  TBridgeSettings Settings;
  std::unique_ptr<T_SatRelay> SatRelay;
  TMycomm* Vacomm1 = nullptr;
  std::unique_ptr<TScheduler> Scheduler;
  TWordFilterList list_wordfilter;
  std::unique_ptr<TNativeProtocol> Native;
  // The program's other windows, created with the main window and living as long as it.
  TfrmConfig* frmConfig = nullptr;
  TfrmSchedule* frmSchedule = nullptr;
  Tfrm_instamessage* frm_instamessage = nullptr;
  // Seconds before the main timer may reopen a TCP/UDP connection that is down.
  int IPresetTime = 0;
  QStringList CommandList;
  int FileRetries = 10;

  // Run state shared with the senders and the main timer.
  bool RtActive = false;
  // The schedule lets now-playing passes send: set by the main timer at each check, and by a
  // status change before it sends anything.
  bool SchedulerGate = false;
  int TaCountdown = 0;
  int SecondTickCounter = 0;
  // The item last handed to RadioText and the command string last run; emptied whenever the
  // next pass must send and run again.
  QString LastArtist;
  QString LastTitle;
  QString LastCommands;
  // TA is switched on at the encoder (its time limit applies whatever switched it on).
  bool TaOn = false;
  // The title's time left on air, counted as an unsigned number: -1 (no limit) counts down from
  // 4294967295.
  quint32 JobCountdown = 0;
  int IdleRtCountdown = 0;
  bool CtSent = false;
  bool RtPlusToggle = false;

  // The now-playing pass's values and the watched file's stamp at the last look.
  QString FeedTitle;
  QString FeedArtist;
  bool FeedParsed = false;
  FileStamp LastFileAge;
  // The pause before a now-playing file that could not be read is read again.
  unsigned long FileRetryPauseMs = 500;
  std::unique_ptr<TDynamicPs> DynPs;

  // Whether the configuration window is open (the main timer then makes no reconnect).
  bool ConfigurationVisible() const;

  // ---- controls ----
  QTabWidget* AdvOfficePager1 = nullptr;
  QWidget* pgArtistTitle = nullptr;
  QWidget* pgMonitor = nullptr;
  QWidget* pgDebug = nullptr;
  TPathLabel* lbFileName = nullptr;
  QLineEdit* edArtist = nullptr;
  QLineEdit* edTitle = nullptr;
  QLineEdit* edCommand = nullptr;
  QLabel* lbRt = nullptr;
  QLabel* lbPS = nullptr;
  TStatusLamp* ldTA = nullptr;
  TStatusLamp* ldCT = nullptr;
  TStatusLamp* ldRTplus = nullptr;
  TStatusLamp* ldScheduler = nullptr;
  QLabel* lbPSAutoSend = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* cbRawXML = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QMenu* mnuLog = nullptr;
  QAction* Clear1 = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* SetXML1 = nullptr;
  QAction* XMLXautomationXL1 = nullptr;
  QAction* SetTXT1 = nullptr;
  QAction* XMLBitOnLive1 = nullptr;
  QAction* _XMLDjPro = nullptr;
  QAction* XmlNext = nullptr;
  QAction* RawTextFile1 = nullptr;
  QMenu* mnuTools = nullptr;
  QAction* Configuration1 = nullptr;
  QAction* mnScheduler = nullptr;
  QAction* InstantPS1 = nullptr;
  QMenu* mnuTrayIcon = nullptr;
  QAction* Show1 = nullptr;
  QAction* Sendtitlenow1 = nullptr;
  QAction* Exit1 = nullptr;
  QSystemTrayIcon* TrayIcon1 = nullptr;
  QTimer* Thdtimer = nullptr;
  QTimer* fchangetimer = nullptr;

  // The caption colour of lbRt and lbPS (Windows colour value).
  void SetCaptionColor(quint32 colour);
  // One of the three tray images: 0 and 1 alternate while connected, 2 while down.
  void SetTrayImage(int index);
  int TrayImage() const { return trayImage_; }

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void CreateTray();
  void WriteDayLogLine(const QString& line);
  // The schedule lets a now-playing pass send (in the customer mode, whatever it says).
  bool PassGateOpen() const;
  void RunPass(QObject* sender);
  // Reads the watched file into FeedTitle, FeedArtist and the command string; false when the
  // pass ends here.
  bool ReadNowPlaying(QString& commands, bool& skip);
  // Runs the commands that changed; false when the gate closed while they waited.
  bool RunCommands(const QString& commands, bool& hold);
  // Sends a new item as RadioText and, once it went out, starts the dynamic PS and logs it.
  void DeliverRadioText(const QString& artist, const QString& title);
  bool InstantPsSending() const;

  WindowActivation* activation_ = nullptr;
  bool activating_ = false;
  bool activatedOnce_ = false;
  bool closing_ = false;
  bool closed_ = false;
  bool inMainTick_ = false;
  bool dayLogFailing_ = false;
  bool inPass_ = false;
  bool passAgain_ = false;
  // A RadioText the encoder was too busy to take, sent on a later watch tick.
  bool rtRetry_ = false;
  QString rtRetryArtist_;
  QString rtRetryTitle_;
  int trayImage_ = 2;
  // Drawn once: an icon drawn anew at every blink is kept by the tray's caches each time.
  std::array<QIcon, 3> trayImages_;
};
