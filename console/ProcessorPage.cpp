// The "Processor Params" tab: presets, audio input and output, system; the level bars beside
// them; the processor commands below.
#include "console/ProcessorPage.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "console/PresetsPage.h"
#include "console/SystemSetupPage.h"

namespace {

// A vertical 0..100 bar without text, 11 pixels wide, starting empty.
QProgressBar* LevelBar(QWidget* parent, const char* name) {
  auto* b = new QProgressBar(parent);
  b->setObjectName(QLatin1String(name));
  b->setOrientation(Qt::Vertical);
  b->setRange(0, 100);
  b->setValue(0);
  b->setTextVisible(false);
  b->setFixedWidth(11);
  return b;
}

// A sunken panel label 30 pixels wide that names an input or the output under its bars.
QLabel* InputLabel(const QString& text, QWidget* parent, const char* name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setFixedWidth(30);
  return l;
}

// A backup lamp: a small round shape whose colour the meters set.
QFrame* Lamp(QWidget* parent, const char* name) {
  // Its 6-pixel border radius on a 12-pixel square makes it round. It starts hidden.
  auto* f = new QFrame(parent);
  f->setObjectName(QLatin1String(name));
  f->setFixedSize(12, 12);
  f->setStyleSheet(QStringLiteral("background: #404040; border: 1px solid #202020; border-radius: 6px;"));
  f->hide();
  return f;
}

}  // namespace

TProcessorPage::TProcessorPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pgAudioProcessor"));

  pcProcessor = new QTabWidget(this);
  pcProcessor->setObjectName(QStringLiteral("pcProcessor"));
  // Created without a parent; addTab makes the tab widget its parent.
  pgProcPresets = new TPresetsPage;
  // The setup page object belongs to this page, but its two tab pages are shown in pcProcessor.
  Setup = new TSystemSetupPage(this);
  pcProcessor->addTab(pgProcPresets, QStringLiteral("Processor Presets"));
  pcProcessor->addTab(Setup->pgProgAudioIO, QStringLiteral("AUDIO Input-Output"));
  pcProcessor->addTab(Setup->pgProcSys, QStringLiteral("System"));

  // Level bars: four stereo inputs and the output, the input labels and backup lamps below.
  gbLevels = new QGroupBox(QStringLiteral("Levels"), this);
  gbLevels->setObjectName(QStringLiteral("gbLevels"));
  // Left and right bar of each input in turn, so input i owns columns 2i and 2i+1.
  static constexpr const char* kInBars[] = {"pbAnaL", "pbAnaR", "pbDigL",  "pbDigR",
                                            "pbNetL", "pbNetR", "pb_MpxL", "pb_MpxR"};
  static constexpr const char* kInLabels[][2] = {
      {"lbAnaInput", "ANA"}, {"lbDigInput", "DIG"}, {"lbNetInput", "NET"}, {"lbMPXInput", "MPX"}};
  static constexpr const char* kShapes[] = {"Shape1", "Shape2", "Shape3", "Shape4"};
  auto* levels = new QGridLayout(gbLevels);
  levels->setHorizontalSpacing(2);
  for (int i = 0; i < 8; ++i) {
    InLevelBars[i] = LevelBar(gbLevels, kInBars[i]);
    levels->addWidget(InLevelBars[i], 0, i, Qt::AlignHCenter);
  }
  for (int i = 0; i < 4; ++i) {
    BarLabels[i] = InputLabel(QLatin1String(kInLabels[i][1]), gbLevels, kInLabels[i][0]);
    Shapes[i] = Lamp(gbLevels, kShapes[i]);
    // The label in row 1 and the lamp in row 2 each span the two columns of their input's bars.
    levels->addWidget(BarLabels[i], 1, 2 * i, 1, 2, Qt::AlignHCenter);
    levels->addWidget(Shapes[i], 2, 2 * i, 1, 2, Qt::AlignHCenter);
  }
  // The MPX bars and label start hidden; all the lamps already are.
  InLevelBars[6]->hide();
  InLevelBars[7]->hide();
  BarLabels[3]->hide();
  OutLevelBars[0] = LevelBar(gbLevels, "pB_opL");
  OutLevelBars[1] = LevelBar(gbLevels, "pB_opR");
  // Empty column 8 keeps a 10-pixel gap between the input bars and the output bars in columns 9
  // and 10.
  levels->setColumnMinimumWidth(8, 10);
  levels->addWidget(OutLevelBars[0], 0, 9, Qt::AlignHCenter);
  levels->addWidget(OutLevelBars[1], 0, 10, Qt::AlignHCenter);
  lbOutput = InputLabel(QStringLiteral("OUT"), gbLevels, "lbOutput");
  levels->addWidget(lbOutput, 1, 9, 1, 2, Qt::AlignHCenter);
  // Only the bar row grows, so the bars take the group's spare height.
  levels->setRowStretch(0, 1);

  // Commands of the processor tabs.
  gbProcCmds = new QGroupBox(this);
  gbProcCmds->setObjectName(QStringLiteral("gbProcCmds"));
  btReadProcessor = new QPushButton(QStringLiteral("read"), gbProcCmds);
  btReadProcessor->setObjectName(QStringLiteral("btReadProcessor"));
  btSaveProcOnair = new QPushButton(QStringLiteral("Save Onair"), gbProcCmds);
  btSaveProcOnair->setObjectName(QStringLiteral("btSaveProcOnair"));
  auto* cmds = new QHBoxLayout(gbProcCmds);
  cmds->addWidget(btReadProcessor);
  cmds->addWidget(btSaveProcOnair);
  cmds->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(pcProcessor, 1);
  top->addWidget(gbLevels);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top, 1);
  page->addWidget(gbProcCmds);

  // The new tab index is not used; the handler looks at the current tab itself.
  connect(pcProcessor, &QTabWidget::currentChanged, this, [this] { pcProcessorChange(pcProcessor); });
}

void TProcessorPage::pcProcessorChange(QObject*) {
  const bool presets = pcProcessor->currentWidget() == pgProcPresets;
  // "Save Onair" is visible only while the presets tab is current.
  btSaveProcOnair->setVisible(presets);
  QListWidget* list = pgProcPresets->lvPresetName;
  // The list takes focus only when the operator can use it.
  if (presets && list->isVisible() && list->isEnabled()) list->setFocus();
}
