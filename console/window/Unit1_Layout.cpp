// TForm1's frame: the menu bar, the two-panel status bar and the window's size.
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

#include "console/window/Unit1.h"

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
}

void TForm1::FitToContent() {
  // The menu bar comes on top of the designed client area. Growing only, the window keeps the
  // room that the layout of a model read before needed.
  const QSize designed(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  const QSize size = designed.expandedTo(layout()->totalMinimumSize()).expandedTo(minimumSize());
  if (size == this->size() && size == minimumSize()) return;
  setFixedSize(size);
  // A shown window that grew past the screen's free area moves back onto it.
  const QScreen* s = screen();
  if (!isVisible() || !s) return;
  const QRect free = s->availableGeometry();
  const QRect frame = frameGeometry();
  const int left = std::clamp(frame.right() - free.right(), 0, std::max(0, frame.left() - free.left()));
  const int up = std::clamp(frame.bottom() - free.bottom(), 0, std::max(0, frame.top() - free.top()));
  if (left > 0 || up > 0) move(pos() - QPoint(left, up));
}
