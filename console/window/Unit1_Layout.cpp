// TForm1's frame: the menu bar, the two-panel status bar, the pages' scroll area, the window's
// size and where it shows.
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>

#include "console/window/Unit1.h"
#include "platform/WindowPosition.h"

namespace {

QAction* AddAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

// A menu of the bar; the menu's own action carries the name, so that it can be shown, hidden,
// enabled and found like the other entries.
QMenu* AddMenu(QMenuBar* bar, QAction*& action, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
  action = menu->menuAction();
  action->setObjectName(QLatin1String(name));
  return menu;
}

}  // namespace

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("menuBar"));

  QMenu* passCode = AddMenu(bar, btPassCodeMnu, "btPassCodeMnu", QStringLiteral("PassCode"));
  btChangePasscodeC = AddAction(passCode, "btChangePasscodeC", QStringLiteral("Change PassCode"));
  btStorePasscode = AddAction(passCode, "btStorePasscode", QStringLiteral("Store PassCode to disk"));
  btStorePasscode->setToolTip(QStringLiteral("Store PassCode to disk"));
  connect(btStorePasscode, &QAction::triggered, this, [this] { mnuStorePasscodeClick(btStorePasscode); });

  QMenu* processor = AddMenu(bar, btProcessorMnu, "btProcessorMnu", QStringLiteral("Processor"));
  Save2 = processor->addMenu(QStringLiteral("Save Preset to disk"));
  Save2->setObjectName(QStringLiteral("Save2"));
  btSaveProc = Save2->menuAction();
  btSaveProc->setObjectName(QStringLiteral("btSaveProc"));
  btLoadProcess = AddAction(processor, "btLoadProcess", QStringLiteral("Load preset to OnAir"));

  QMenu* rds = AddMenu(bar, btRdsMnu, "btRdsMnu", QStringLiteral("RDS"));
  btRdsLoad = AddAction(rds, "btRdsLoad", QStringLiteral("Load Configuration"));
  btRDSSave = AddAction(rds, "btRDSSave", QStringLiteral("Save Configuration"));

  QMenu* system = AddMenu(bar, btSystemMnu, "btSystemMnu", QStringLiteral("System"));
  btLoadSysConfig = AddAction(system, "btLoadSysConfig", QStringLiteral("Load System Configuration"));
  btSaveSysconfig = AddAction(system, "btSaveSysconfig", QStringLiteral("Save System Configuration"));

  btMnuAbort = bar->addAction(QStringLiteral("Abort"));
  btMnuAbort->setObjectName(QStringLiteral("btMnuAbort"));

  File1 = new QMenu(QStringLiteral("File"), this);
  File1->setObjectName(QStringLiteral("File1"));
  Load1 = AddAction(File1, "Load1", QStringLiteral("Load configuration"));
  Save1 = AddAction(File1, "Save1", QStringLiteral("Save configuration"));
}

void TForm1::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("sBar"));
  bar->setSizeGripEnabled(false);
  sBarProgress = new QProgressBar(bar);
  sBarProgress->setObjectName(QStringLiteral("sBarProgress"));
  sBarProgress->setRange(0, 100);
  sBarProgress->setValue(0);
  sBarProgress->setTextVisible(false);
  sBarProgress->setFixedWidth(160);
  sBarText = new QLabel(bar);
  sBarText->setObjectName(QStringLiteral("sBarText"));
  bar->addWidget(sBarProgress);
  bar->addWidget(sBarText, 1);
  connectWaiting_ = new QLabel(QStringLiteral("Waiting to connect"), bar);
  connectWaiting_->setObjectName(QStringLiteral("sBarConnectWaiting"));
  bar->addPermanentWidget(connectWaiting_);
  connectWaiting_->hide();
}

void TForm1::BuildPageArea() {
  pageArea_ = new QScrollArea(this);
  pageArea_->setObjectName(QStringLiteral("pageArea"));
  pageArea_->setFrameShape(QFrame::NoFrame);
  pageArea_->setWidgetResizable(true);
  pageArea_->setWidget(pcRDS);
  // The pages' needs come up to the window as they change (eventFilter).
  pageArea_->viewport()->installEventFilter(this);
  setCentralWidget(pageArea_);
}

QSize TForm1::ContentSize() {
  // The menu bar comes on top of the designed client area. Growing only, the window keeps the
  // room that the layout of a model read before needed.
  const int menu = menuBar()->sizeHint().height();
  const QSize pages = pcRDS->minimumSizeHint();
  const QSize status = statusBar()->minimumSizeHint();
  contentSize_ = contentSize_.expandedTo(QSize(kClientWidth, kClientHeight + menu))
                     .expandedTo(QSize(std::max(pages.width(), status.width()),
                                       menu + pages.height() + status.height()));
  return contentSize_;
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == pageArea_->viewport() && e->type() == QEvent::LayoutRequest) FitToContent();
  return QMainWindow::eventFilter(watched, e);
}

void TForm1::FitToContent() {
  const QSize content = ContentSize();
  QSize size = content;
  // The screen the window is on now: a move reaches the window before the platform tells it that
  // its screen changed.
  const QScreen* s = QGuiApplication::screenAt(geometry().center());
  if (!s) s = screen();
  if (s) {
    // The frame is known once the platform has made it (before showing or once shown).
    const QSize room = s->availableGeometry().size() - (frameGeometry().size() - this->size());
    // A scroll bar takes room from the other direction, which may then need one too.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pageArea_);
    bool across = content.width() > room.width();
    bool down = content.height() > room.height();
    across = across || (down && content.width() + bar > room.width());
    down = down || (across && content.height() + bar > room.height());
    size = QSize(content.width() + (down ? bar : 0), content.height() + (across ? bar : 0)).boundedTo(room);
  }
  if (size == this->size() && size == minimumSize()) return;
  setFixedSize(size);
  // A shown window that changed its size stays within its screen's free area.
  if (isVisible() && s) move(WithinArea(frameGeometry(), s->availableGeometry()));
}

void TForm1::ShowByFrame() {
  // Said so to the platform, the window asks the window manager (X11) to put its frame's corner
  // there. Placed by move() or resized since its native window was made, it would ask for its
  // client area there and come back lower by its title bar at every start. Moved and resized
  // while hidden, the platform's window is still where and as large as it was made.
  QWindow* w = windowHandle();
  w->setGeometry(geometry());
  w->setFramePosition(pos());
}

void TForm1::FollowFreeAreas() {
  const auto follow = [this](const QScreen* s) {
    connect(s, &QScreen::availableGeometryChanged, this, [this] { FitToContent(); });
  };
  for (const QScreen* s : QGuiApplication::screens()) follow(s);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, follow);
}
