// The main window's controls: the pager with its three pages, the log below it, and the menus.
#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "widgets/Named.h"

namespace {

// The pager and the log share one width, so they line up in the fixed-size window; with no margins
// or spacing between them, the client area's height is the pager's 195 plus, while the log is
// shown, the log's 100.
constexpr int kClientWidth = 429;
constexpr int kPagerHeight = 195;
constexpr int kLogHeight = 100;

// A display-only field for the "Artist-Title" page: read-only and frameless, so it looks like a
// label but its text can still be selected.
QLineEdit* ReadOnlyEdit(const char* name) {
  auto* edit = Named(new QLineEdit, name);
  edit->setReadOnly(true);
  edit->setFrame(false);
  return edit;
}

// The parent owns the action under Qt's parent-child rule, so it is deleted with that parent; the
// object name is set here because actions are not passed through Named.
QAction* NamedAction(QObject* parent, const char* name, const QString& text) {
  auto* action = new QAction(text, parent);
  action->setObjectName(name);
  return action;
}

}  // namespace

void TForm1::CreateControls() {
  // The title bar offers no maximise button; together with the fixed size constraint set further
  // down, the user cannot resize the window.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* client = new QWidget;
  auto* clientLayout = new QVBoxLayout(client);
  // No margins and no spacing, so the pager and the log sit edge to edge at kClientWidth.
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);

  AdvOfficePager1 = Named(new QTabWidget, "AdvOfficePager1");
  AdvOfficePager1->setFixedSize(kClientWidth, kPagerHeight);

  // "Artist-Title"
  pgArtistTitle = Named(new QWidget, "pgArtistTitle");
  auto* artistLayout = new QVBoxLayout(pgArtistTitle);
  lbFileName = Named(new TPathLabel, "lbFileName");
  artistLayout->addWidget(lbFileName);
  auto* fields = new QFormLayout;
  edArtist = ReadOnlyEdit("edArtist");
  edTitle = ReadOnlyEdit("edTitle");
  edCommand = ReadOnlyEdit("edCommand");
  fields->addRow("Artist", edArtist);
  fields->addRow("Title", edTitle);
  fields->addRow("Command", edCommand);
  artistLayout->addLayout(fields);
  artistLayout->addStretch();
  AdvOfficePager1->addTab(pgArtistTitle, "Artist-Title");

  // "Monitor"
  pgMonitor = Named(new QWidget, "pgMonitor");
  auto* monitorLayout = new QVBoxLayout(pgMonitor);
  auto* monitor = Named(new QGroupBox("RDS Monitor"), "AdvPanel1");
  auto* panel = new QVBoxLayout(monitor);
  lbRt = Named(new QLabel, "lbRt");
  lbPS = Named(new QLabel, "lbPS");
  lbRt->setWordWrap(true);
  // A fixed-pitch font keeps RadioText and PS characters in even columns; the TypeWriter hint lets
  // Qt fall back to another fixed-pitch family when "Monospace" is not installed.
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  lbRt->setFont(mono);
  lbPS->setFont(mono);
  panel->addWidget(lbRt);
  panel->addWidget(lbPS);
  auto* lamps = new QHBoxLayout;
  ldTA = new TStatusLamp("ldTA", "TA");
  ldCT = new TStatusLamp("ldCT", "CT");
  ldRTplus = new TStatusLamp("ldRTplus", "RT+");
  ldScheduler = new TStatusLamp("ldScheduler", "SCHED");
  for (TStatusLamp* lamp : {ldTA, ldCT, ldRTplus, ldScheduler}) lamps->addWidget(lamp);
  lamps->addStretch();
  // Hidden at start; it appears only when some other code shows it.
  lbPSAutoSend = Named(new QLabel("INSTANT PS AUTO SEND"), "lbPSAutoSend");
  lbPSAutoSend->setStyleSheet("QLabel { color: #c00000; font-weight: bold; }");
  lbPSAutoSend->hide();
  lamps->addWidget(lbPSAutoSend);
  panel->addLayout(lamps);
  monitorLayout->addWidget(monitor);
  // Memo1 and cbRawXML are created hidden; ReadConfig still sets cbRawXML's check from
  // Settings.RawXML.
  Memo1 = Named(new QPlainTextEdit, "Memo1");
  Memo1->hide();
  cbRawXML = Named(new QCheckBox("Use raw XML parser"), "cbRawXML");
  cbRawXML->hide();
  monitorLayout->addWidget(Memo1);
  monitorLayout->addWidget(cbRawXML);
  AdvOfficePager1->addTab(pgMonitor, "Monitor");

  // "Debug"
  pgDebug = Named(new QWidget, "pgDebug");
  auto* debugLayout = new QFormLayout(pgDebug);
  Edit1 = Named(new QLineEdit, "Edit1");
  Edit2 = Named(new QLineEdit, "Edit2");
  debugLayout->addRow("Artist", Edit1);
  debugLayout->addRow("Title", Edit2);
  auto* buttons = new QHBoxLayout;
  Button1 = Named(new QPushButton("Test"), "Button1");
  Button2 = Named(new QPushButton("TA_ON"), "Button2");
  Button3 = Named(new QPushButton("TA_OFF"), "Button3");
  Button4 = Named(new QPushButton("Button4"), "Button4");
  // Button2 and Button3 share Button2Click, which reads this "Tag": 1 sends TA on, 0 sends TA off.
  // The pressed button is passed in explicitly as the sender.
  Button2->setProperty("Tag", 1);
  Button3->setProperty("Tag", 0);
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
  debugLayout->addRow(buttons);
  AdvOfficePager1->addTab(pgDebug, "Debug");
  // Hidden by default; ReadConfig makes the tab visible when Settings.DebugActive is set.
  AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(pgDebug), false);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button2Click(Button3); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  // The log below the pages.
  Memo2 = Named(new QPlainTextEdit, "Memo2");
  Memo2->setReadOnly(true);
  Memo2->setFixedSize(kClientWidth, kLogHeight);
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Once the log holds 1023 lines, each new line drops the oldest from the top, so the memo does
  // not grow without bound.
  Memo2->setMaximumBlockCount(1023);
  mnuLog = Named(new QMenu(this), "mnuLog");
  Clear1 = NamedAction(mnuLog, "Clear1", "Clear");
  mnuLog->addAction(Clear1);
  connect(Clear1, &QAction::triggered, this, [this] { Clear1Click(); });
  // Replaces the editor's own context menu with mnuLog, popped up at the click point mapped to
  // screen coordinates.
  Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Memo2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuLog->popup(Memo2->mapToGlobal(at)); });

  clientLayout->addWidget(AdvOfficePager1);
  clientLayout->addWidget(Memo2);
  setCentralWidget(client);
  // The window is as large as its pages and, when shown, the log: hiding the log shrinks it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Both timers tick every 100 ms but are not started here; FormActivate starts them.
  Thdtimer = Named(new QTimer(this), "Thdtimer");
  Thdtimer->setInterval(100);
  connect(Thdtimer, &QTimer::timeout, this, [this] { ThdtimerTimer(); });
  fchangetimer = Named(new QTimer(this), "fchangetimer");
  fchangetimer->setInterval(100);
  connect(fchangetimer, &QTimer::timeout, this, [this] { fchangetimerTimer(); });
}

void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("AdvMainMenu1");
  mnuFile = Named(bar->addMenu("File"), "File1");
  // One File menu entry: where its action pointer is stored, its object name, its caption and its
  // layout tag.
  struct Layout {
    QAction** action;
    const char* name;
    const char* caption;
    int tag;
  };
  // The tags do not follow the menu order: the second entry, "XML (Xautomation XL)", carries 4.
  // The layout is therefore known by its tag, never by its position in the menu.
  const Layout layouts[] = {
      {&SetXML1, "SetXML1", "XML (Xautomation FM)", 0},
      {&XMLXautomationXL1, "XMLXautomationXL1", "XML (Xautomation XL)", 4},
      {&SetTXT1, "SetTXT1", "XML (DRS - NetWorks 2000)", 1},
      {&XMLBitOnLive1, "XMLBitOnLive1", "XML (BitOnLive)", 3},
      {&_XMLDjPro, "_XMLDjPro", "XML (DjPro)", 5},
      {&XmlNext, "XmlNext", "XML (Next)", 6},
      {&RawTextFile1, "RawTextFile1", "Raw TextFile", 2},
  };
  // Each action keeps its tag as the "Tag" property and hands itself to SetXML1Click, so a single
  // handler serves all seven layouts.
  for (const Layout& l : layouts) {
    *l.action = NamedAction(this, l.name, l.caption);
    (*l.action)->setProperty("Tag", l.tag);
    mnuFile->addAction(*l.action);
    // The lambda copies the action pointer when connect is called, because the loop variable l
    // goes out of scope after each pass.
    connect(*l.action, &QAction::triggered, this, [this, action = *l.action] { SetXML1Click(action); });
  }

  mnuTools = Named(bar->addMenu("Tools"), "Tools1");
  Configuration1 = NamedAction(this, "Configuration1", "Configuration");
  mnScheduler = NamedAction(this, "mnScheduler", "Scheduler");
  InstantPS1 = NamedAction(this, "InstantPS1", "Instant PS");
  mnuTools->addActions({Configuration1, mnScheduler, InstantPS1});
  connect(Configuration1, &QAction::triggered, this, [this] { Configuration1Click(); });
  connect(mnScheduler, &QAction::triggered, this, [this] { mnSchedulerClick(); });
  connect(InstantPS1, &QAction::triggered, this, [this] { InstantPS1Click(); });

  // The tray menu is only built here and is not attached to anything; the separator keeps Exit
  // apart from the two everyday actions.
  mnuTrayIcon = Named(new QMenu(this), "mnuTrayIcon");
  Show1 = NamedAction(this, "Show1", "Show");
  Sendtitlenow1 = NamedAction(this, "Sendtitlenow1", "Send title now");
  Exit1 = NamedAction(this, "Exit1", "Exit");
  mnuTrayIcon->addAction(Show1);
  mnuTrayIcon->addAction(Sendtitlenow1);
  mnuTrayIcon->addSeparator();
  mnuTrayIcon->addAction(Exit1);
  connect(Show1, &QAction::triggered, this, [this] { Show1Click(); });
  connect(Sendtitlenow1, &QAction::triggered, this, [this] { Sendtitlenow1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
}
