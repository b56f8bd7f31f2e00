// The "Processor Params" tab: presets, audio input and output, system; the level meters beside
// them; the processor commands below.
#include "console/window/ProcessorPage.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "console/core/meters/ScaleMarks.h"
#include "console/window/PresetsPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/controls/InputLabel.h"
#include "console/window/controls/LampShape.h"
#include "console/window/controls/TBarPbox.h"
#include "console/window/controls/Tscale.h"
#include "platform/WinColor.h"
#include "widgets/Named.h"

namespace {

// The level meters: the bars' tracks line up with their scales' ticks; the rows around them are
// placed from the font (TLevelRows).
constexpr int kBarHeight = 236;
constexpr int kLampSize = 12;
// The limiter group's caption, above the bars.
constexpr int kLimCaptionTop = 18;
// Input bars of the design: pairs of 11-pixel bars 2 apart under labels 26 pixels wide, the pairs
// 28 apart; the changeover layout's pairs of 15-pixel bars side by side under labels as wide.
constexpr int kBarWidth = 11;
constexpr int kLabelWidth = 2 * kBarWidth + 4;
constexpr int kChangeoverBarWidth = 15;
constexpr int kChangeoverLabelWidth = 2 * kChangeoverBarWidth;
// The MPX decoder's bars.
constexpr int kMpxBarHeight = 192;
// The limiter group: bass, master and HF limiter, their scale, the AGC bar and its scale.
constexpr int kLimBarLeft[3] = {4, 17, 30};
constexpr int kLimScaleLeft = 42;
constexpr int kAgcLeft = 76;
constexpr int kAgcScaleLeft = 87;

// Every bar of the window: dark track, black frame, end caps of 10 pixels, at rest at 0.
Vgl_ProgressBarBox* Bar(TBarTicker& ticker, QWidget* parent, const char* name, int width, int height, int max,
                        bool inverted, bool peak, int peakHold) {
  auto* b = new Vgl_ProgressBarBox(ticker, parent);
  b->setObjectName(QLatin1String(name));
  // A vertical bar covers all its pixels: what lies behind it need not be painted first.
  b->setAttribute(Qt::WA_OpaquePaintEvent);
  b->resize(width, height);
  b->SetBackGround(ColorFromWin(0x353535));
  b->SetHiddenColor(ColorFromWin(0));
  b->SetHidden(false);
  b->SetAutoDecay(false);
  b->SetAutoDecayHoldTime(0);
  b->SetAutoDecaySpeed(0);
  b->SetYOffset(10);
  b->SetBorderWidth(1);
  b->SetMax(max);
  b->SetPosition(0);
  b->SetInverted(inverted);
  b->SetPeakHold(peakHold);
  b->SetPeak(peak);
  return b;
}

// Every scale of the window: dark ticks, silver labels 3 pixels from them, Tahoma 11 pixels.
// A new scale spans 0..100: the bound that keeps Min < Max is written first.
TVgl_Scale* Scale(QWidget* parent, const char* name, int width, int height, float min, float max, float step,
                  int tickSize, bool maxFirst = false) {
  auto* s = new TVgl_Scale(parent);
  s->setObjectName(QLatin1String(name));
  s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  s->resize(width, height);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  s->setFont(font);
  s->SetTickColor(ColorFromWin(0x383838));
  s->SetValueColor(ColorFromWin(0xC0C0C0));
  s->SetYOffset(10);
  s->SetValueSpace(3);
  if (maxFirst) {
    s->SetMax(max);
    s->SetMin(min);
  } else {
    s->SetMin(min);
    s->SetMax(max);
  }
  s->SetStepValue(step);
  s->SetTickSize(tickSize);
  // Wider than designed where the font's widest label would not fit beside the ticks.
  const QFontMetrics fm(font);
  int widest = 0;
  for (const TScaleMark& mark : ScaleMarks({min, max, step, s->YOffset(), false}, height).Labelled)
    widest = std::max(widest, fm.horizontalAdvance(mark.Text));
  s->resize(std::max(width, tickSize + s->ValueSpace() + widest), height);
  return s;
}

QLabel* Label(const QString& text, QWidget* parent, const char* name, Qt::Alignment align = Qt::AlignCenter) {
  QLabel* l = NamedLabel(text, parent, name);
  l->setAlignment(align);
  return l;
}

// The rows of the level meters from the top, as designed for the window's 8-point font (whose
// text is 13 pixels high) and further apart where a larger font's text needs more room.
struct TLevelRows {
  explicit TLevelRows(int textHeight)
      : captionHeight(std::max(16, textHeight + 3)),
        barTop(kLimCaptionTop + captionHeight + 2),
        labelTop(barTop + kBarHeight + 4),
        labelHeight(std::max(17, textHeight + 4)),
        lampTop(labelTop + labelHeight + 4),
        captionTop(lampTop + kLampSize + 4),
        statusTop(captionTop + std::max(20, textHeight + 7)),
        height(statusTop + std::max(24, textHeight + 11)) {}
  int captionHeight;  // the limiter group's caption
  int barTop;
  int labelTop;  // input labels and limiter letters
  int labelHeight;
  int lampTop;
  int captionTop;  // INPUTS, OUTPUT, GATE
  int statusTop;   // analogue clip, hardware bypass
  int height;
};

// The width `label` asks for when it shows `text`.
int WidthFor(const QLabel* label, const QString& text) {
  return label->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::TextSingleLine, text).width();
}

// Centres `w` (at its size hint's width) over the span left..right.
void CentreOver(QWidget* w, int left, int right, int top) {
  const int width = w->sizeHint().width();
  w->setGeometry(left + (right - left - width) / 2, top, width, w->sizeHint().height());
}

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  if (p.color(QPalette::WindowText) == color) return;
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}

}  // namespace

TProcessorPage::TProcessorPage(TConsoleState& state, TBarTicker& ticker, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pgAudioProcessor"));

  pcProcessor = new QTabWidget(this);
  pcProcessor->setObjectName(QStringLiteral("pcProcessor"));
  pgProcPresets = new TPresetsPage(state);
  Setup = new TSystemSetupPage(this);
  pcProcessor->addTab(pgProcPresets, QStringLiteral("Processor Presets"));
  pcProcessor->addTab(Setup->pgProgAudioIO, QStringLiteral("AUDIO Input-Output"));
  pcProcessor->addTab(Setup->pgProcSys, QStringLiteral("System"));

  BuildLevels(ticker);
  BuildMpxLevels(ticker);

  // Commands of the processor tabs.
  gbProcCmds = new QGroupBox(this);
  gbProcCmds->setObjectName(QStringLiteral("gbProcCmds"));
  btReadProcessor = new QPushButton(QStringLiteral("read"), gbProcCmds);
  btReadProcessor->setObjectName(QStringLiteral("btReadProcessor"));
  cxButton9 = new QPushButton(QStringLiteral("Update"), gbProcCmds);
  cxButton9->setObjectName(QStringLiteral("cxButton9"));
  btSaveProcOnair = new QPushButton(QStringLiteral("Save Onair"), gbProcCmds);
  btSaveProcOnair->setObjectName(QStringLiteral("btSaveProcOnair"));
  auto* cmds = new QHBoxLayout(gbProcCmds);
  cmds->addWidget(btReadProcessor);
  cmds->addWidget(cxButton9);
  cmds->addWidget(btSaveProcOnair);
  cmds->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(pcProcessor, 1);
  top->addWidget(gbLevels, 0, Qt::AlignTop);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top, 1);
  page->addWidget(gbProcCmds);

  connect(pcProcessor, &QTabWidget::currentChanged, this, [this] { pcProcessorChange(pcProcessor); });
}

void TProcessorPage::BuildLevels(TBarTicker& ticker) {
  gbLevels = new QGroupBox(this);
  gbLevels->setObjectName(QStringLiteral("gbLevels"));

  static constexpr const char* kInBars[] = {"pbAnaL", "pbAnaR", "pbDigL",  "pbDigR",
                                            "pbNetL", "pbNetR", "pb_MpxL", "pb_MpxR"};
  for (int i = 0; i < 8; ++i) {
    InLevelBars[i] = Bar(ticker, gbLevels, kInBars[i], kBarWidth, kBarHeight, 100, true, true, 500);
  }
  InLevelBars[6]->hide();
  InLevelBars[7]->hide();
  OutLevelBars[0] = Bar(ticker, gbLevels, "pB_opL", kBarWidth, kBarHeight, 100, true, true, 500);
  OutLevelBars[1] = Bar(ticker, gbLevels, "pB_opR", kBarWidth, kBarHeight, 100, true, true, 500);
  Vgl_Scale1 = Scale(gbLevels, "Vgl_Scale1", 30, kBarHeight, -38, 12, 6, 4);
  Vgl_Scale3 = Scale(gbLevels, "Vgl_Scale3", 24, kBarHeight, -38, 12, 6, 4);

  static constexpr const char* kInLabels[][2] = {
      {"lbAnaInput", "ANA"}, {"lbDigInput", "DIG"}, {"lbNetInput", "NET"}, {"lbMPXInput", "MPX"}};
  static constexpr const char* kShapes[] = {"Shape1", "Shape2", "Shape3", "Shape4"};
  for (int i = 0; i < 4; ++i) {
    BarLabels[i] = new TInputLabel(QLatin1String(kInLabels[i][1]), gbLevels);
    BarLabels[i]->setObjectName(QLatin1String(kInLabels[i][0]));
    Shapes[i] = new TLampShape(gbLevels);
    Shapes[i]->setObjectName(QLatin1String(kShapes[i]));
    Shapes[i]->SetBrushColor(ColorFromWin(meters::kWindowFrameColor));
    Shapes[i]->hide();
  }
  BarLabels[3]->hide();
  lbOutput = new TInputLabel(QStringLiteral("OUT"), gbLevels);
  lbOutput->setObjectName(QStringLiteral("lbOutput"));
  lbOutput->hide();
  cxLabel42 = Label(QStringLiteral("INPUTS"), gbLevels, "cxLabel42");
  cxLabel47 = Label(QStringLiteral("OUTPUT"), gbLevels, "cxLabel47");
  lbClip = Label(QStringLiteral("ANALOGUE CLIP"), gbLevels, "lbClip", Qt::AlignLeft | Qt::AlignVCenter);
  lbHwBypass = Label(QStringLiteral("HW BYPASS!"), gbLevels, "lbHwBypass", Qt::AlignLeft | Qt::AlignVCenter);
  lbHwBypass->hide();

  // The limiters and the AGC, grouped so that the clip-level mode can redraw them at once.
  cxGroupBox2 = new QFrame(gbLevels);
  cxGroupBox2->setObjectName(QStringLiteral("cxGroupBox2"));
  lbLimiters = Label(QStringLiteral("LIMITERS"), cxGroupBox2, "lbLimiters");
  pbBassLim = Bar(ticker, cxGroupBox2, "pbBassLim", kBarWidth, kBarHeight, 100, false, true, 500);
  pbMasterLim = Bar(ticker, cxGroupBox2, "pbMasterLim", kBarWidth, kBarHeight, 100, false, true, 500);
  pbHfLim = Bar(ticker, cxGroupBox2, "pbHfLim", kBarWidth, kBarHeight, 100, false, true, 500);
  LimScale = Scale(cxGroupBox2, "LimScale", 30, kBarHeight, -25, 0.0001f, 5, 5, true);
  pbAgc = Bar(ticker, cxGroupBox2, "pbAgc", 10, kBarHeight, 100, true, false, 0);
  scAgc = Scale(cxGroupBox2, "scAgc", 31, kBarHeight, 0.01f, 16, 2, 5);
  lbb1 = Label(QStringLiteral("B"), cxGroupBox2, "lbb1");
  lbb2 = Label(QStringLiteral("M"), cxGroupBox2, "lbb2");
  lbb3 = Label(QStringLiteral("HF"), cxGroupBox2, "lbb3");
  cxLabel46 = Label(QStringLiteral("AGC"), cxGroupBox2, "cxLabel46");
  lbGated = Label(QStringLiteral("GATE"), cxGroupBox2, "lbGated");

  ArrangeLevels();
}

void TProcessorPage::BuildMpxLevels(TBarTicker& ticker) {
  gbMpxLevels = new QFrame;
  gbMpxLevels->setObjectName(QStringLiteral("gbMpxLevels"));
  pnl_mpxlabels = new QWidget(gbMpxLevels);
  pnl_mpxlabels->setObjectName(QStringLiteral("pnl_mpxlabels"));
  pnl_mpxvalues = new QWidget(gbMpxLevels);
  pnl_mpxvalues->setObjectName(QStringLiteral("pnl_mpxvalues"));

  pbMpxInputLevel = Bar(ticker, gbMpxLevels, "pbMpxInputLevel", 16, kMpxBarHeight, 100, true, true, 500);
  pbMpxInputLevel->SetColor(ColorFromWin(meters::kMpxBarColor));
  pbPilotLevel = Bar(ticker, gbMpxLevels, "pbPilotLevel", 16, kMpxBarHeight, 120, true, true, 500);
  pbPilotLevel->SetColor(ColorFromWin(0x80FFFF));
  pbRdsLevel = Bar(ticker, gbMpxLevels, "pbRdsLevel", 16, kMpxBarHeight, 80, true, true, 500);
  pbRdsLevel->SetColor(ColorFromWin(0x80FF80));
  sc_MpxLevel = Scale(gbMpxLevels, "sc_MpxLevel", 26, kMpxBarHeight, 0, 100, 10, 5);
  sc_PilotLevel = Scale(gbMpxLevels, "sc_PilotLevel", 26, kMpxBarHeight, 0.01f, 12, 2, 5);
  sc_RdsLevel = Scale(gbMpxLevels, "sc_RdsLevel", 26, kMpxBarHeight, 0.01f, 8, 2, 5);
  lbMpxHead = Label(QStringLiteral("MPX"), pnl_mpxlabels, "lbMpxHead", Qt::AlignLeft | Qt::AlignVCenter);
  lbPilotHead =
      Label(QStringLiteral("PILOT"), pnl_mpxlabels, "lbPilotHead", Qt::AlignLeft | Qt::AlignVCenter);
  lbRdsHead = Label(QStringLiteral("RDS"), pnl_mpxlabels, "lbRdsHead", Qt::AlignLeft | Qt::AlignVCenter);
  lbMpxLev = Label(QString(), pnl_mpxvalues, "lbMpxLev", Qt::AlignLeft | Qt::AlignVCenter);
  lbPilotLev = Label(QString(), pnl_mpxvalues, "lbPilotLev", Qt::AlignLeft | Qt::AlignVCenter);
  lbRdsLev = Label(QString(), pnl_mpxvalues, "lbRdsLev", Qt::AlignLeft | Qt::AlignVCenter);
  ArrangeMpxLevels();
  // In the "MPX Decoder" group, the meters beside the decoder's settings and the PI received on
  // the monitored input under the settings.
  auto* piHead = Label(QStringLiteral("Received PI:"), Setup->gbMpx, "lbRdsPIHead", Qt::AlignLeft);
  lbRdsPI = Label(QString(), Setup->gbMpx, "lbRdsPI", Qt::AlignLeft);
  auto* piRow = new QHBoxLayout;
  piRow->addWidget(piHead);
  piRow->addWidget(lbRdsPI, 1);
  Setup->AddMpxDecoderMeters(gbMpxLevels, piRow);
}

void TProcessorPage::ArrangeMpxLevels() {
  // Three columns (MPX, pilot, RDS), 2 pixels apart: a head, the bar with its scale, the value;
  // each column as wide as its bar and scale, or, in a larger font, as its head and the widest
  // value it shows (up to three whole digits) need to stay a blank clear of the next column's.
  constexpr int kColumnGap = 2;
  const int rowHeight = std::max(14, lbMpxHead->sizeHint().height() + 1);
  const int barTop = rowHeight + 2;
  const int valuesTop = barTop + kMpxBarHeight + 2;
  Vgl_ProgressBarBox* bars[] = {pbMpxInputLevel, pbPilotLevel, pbRdsLevel};
  TVgl_Scale* scales[] = {sc_MpxLevel, sc_PilotLevel, sc_RdsLevel};
  QLabel* heads[] = {lbMpxHead, lbPilotHead, lbRdsHead};
  QLabel* values[] = {lbMpxLev, lbPilotLev, lbRdsLev};
  int left = 0;
  for (int k = 0; k < 3; ++k) {
    bars[k]->move(left, barTop);
    scales[k]->move(left + bars[k]->width(), barTop);
    // A text a blank clear of the next column's, the gap between the columns counted in.
    const int clear = values[k]->fontMetrics().horizontalAdvance(QLatin1Char(' ')) - kColumnGap;
    const int columnWidth =
        std::max({bars[k]->width() + scales[k]->width(), heads[k]->sizeHint().width() + clear,
                  WidthFor(values[k], QStringLiteral("999.9K")) + clear});
    heads[k]->setGeometry(left, 0, columnWidth, rowHeight);
    values[k]->setGeometry(left, 0, columnWidth, rowHeight);
    left += columnWidth + kColumnGap;
  }
  const int width = left - kColumnGap;
  gbMpxLevels->setFixedSize(width, valuesTop + rowHeight);
  pnl_mpxlabels->setGeometry(0, 0, width, rowHeight);
  pnl_mpxvalues->setGeometry(0, valuesTop, width, rowHeight);
}

void TProcessorPage::ArrangeLevels() {
  const TLevelRows rows(lbClip->sizeHint().height());
  // The input labels as wide as their widest caption within their borders, each pair of bars
  // centred over its label, the pairs as far apart as the labels need.
  const int border = changeoverLayout_ ? 2 : 1;
  int widest = lbOutput->sizeHint().width();
  for (const TInputLabel* label : BarLabels) widest = std::max(widest, label->sizeHint().width());
  const int labelWidth =
      std::max(changeoverLayout_ ? kChangeoverLabelWidth : kLabelWidth, widest + 2 * border);
  const int barWidth = changeoverLayout_ ? kChangeoverBarWidth : kBarWidth;
  const int barStep = changeoverLayout_ ? kChangeoverBarWidth : kBarWidth + 2;
  const int pitch = changeoverLayout_ ? labelWidth : labelWidth + 2;
  for (int i = 0; i < 4; ++i) {
    const int labelLeft = (changeoverLayout_ ? 6 : 5) + i * pitch;
    const int barLeft = labelLeft + (labelWidth - barStep - barWidth) / 2;
    InLevelBars[2 * i]->move(barLeft, rows.barTop);
    InLevelBars[2 * i + 1]->move(barLeft + barStep, rows.barTop);
    BarLabels[i]->setGeometry(labelLeft, rows.labelTop, labelWidth, rows.labelHeight);
    Shapes[i]->setGeometry(labelLeft + (labelWidth - kLampSize) / 2, rows.lampTop, kLampSize, kLampSize);
  }

  // The limiter group: its caption as wide as its longer text, the bars and scales under it; the
  // captions at their texts' widths: each letter centred under its bar, "AGC" under its bar and
  // scale, "GATE" under the letters.
  const int captionWidth = std::max(WidthFor(lbLimiters, QStringLiteral("LIMITERS")),
                                    WidthFor(lbLimiters, QStringLiteral("CLIP LEVEL")));
  lbLimiters->setGeometry(kLimBarLeft[0], kLimCaptionTop,
                          std::max(kLimScaleLeft + 30 - kLimBarLeft[0], captionWidth), rows.captionHeight);
  const std::array<Vgl_ProgressBarBox*, 3> limiters{pbBassLim, pbMasterLim, pbHfLim};
  for (int i = 0; i < 3; ++i) limiters[i]->move(kLimBarLeft[i], rows.barTop);
  LimScale->move(kLimScaleLeft, rows.barTop);
  pbAgc->move(kAgcLeft, rows.barTop);
  scAgc->move(kAgcScaleLeft, rows.barTop);
  const std::array<QLabel*, 3> letters{lbb1, lbb2, lbb3};
  for (int i = 0; i < 3; ++i) {
    CentreOver(letters[i], kLimBarLeft[i], kLimBarLeft[i] + kBarWidth, rows.labelTop);
    // A letter wider than its bar keeps a gap to the one before ("M" and "HF").
    if (i > 0)
      letters[i]->move(std::max(letters[i]->x(), letters[i - 1]->geometry().right() + 3), rows.labelTop);
  }
  CentreOver(cxLabel46, kAgcLeft, kAgcScaleLeft + 31, rows.labelTop);
  CentreOver(lbGated, kLimBarLeft[0], kLimBarLeft[2] + kBarWidth, rows.captionTop);

  // The input scale one pixel right of the last input bar shown.
  const QWidget* lastInput = InLevelBars[InLevelBars[7]->isHidden() ? 5 : 7];
  const int scale1Left = lastInput->x() + lastInput->width() + 1;
  Vgl_Scale1->move(scale1Left, rows.barTop);
  const int outLeft = scale1Left + Vgl_Scale1->width() + 6;
  OutLevelBars[0]->move(outLeft, rows.barTop);
  OutLevelBars[1]->move(outLeft + kBarWidth + 2, rows.barTop);
  const int outRight = outLeft + 2 * kBarWidth + 2;
  Vgl_Scale3->move(outRight + 1, rows.barTop);
  // The limiter group as wide as the meters it shows (the changeover layout drops the AGC) and
  // their captions, which the clip-level mode hides and shows again; it ends above the status
  // line, which runs under it.
  const int limitersLeft = outRight + 1 + Vgl_Scale3->width() + 6;
  int limitersRight = 0;
  for (const QWidget* w : std::initializer_list<const QWidget*>{pbBassLim, pbMasterLim, pbHfLim, LimScale,
                                                                pbAgc, scAgc, lbLimiters})
    if (!w->isHidden() && w->width() > 0) limitersRight = std::max(limitersRight, w->x() + w->width());
  for (const QWidget* w : std::initializer_list<const QWidget*>{lbb1, lbb2, lbb3, cxLabel46, lbGated})
    limitersRight = std::max(limitersRight, w->x() + w->width());
  cxGroupBox2->setGeometry(limitersLeft, 0, limitersRight + 4, rows.statusTop);

  // The output label centred under the output bars; the captions below; the status line, its
  // second text clear of the first.
  lbOutput->setGeometry(outLeft + (outRight - outLeft - labelWidth) / 2, rows.labelTop, labelWidth,
                        rows.labelHeight);
  CentreOver(cxLabel42, InLevelBars[0]->x(), lastInput->x() + lastInput->width(), rows.captionTop);
  CentreOver(cxLabel47, outLeft - 10, outRight + 10, rows.captionTop);
  lbClip->setGeometry(InLevelBars[0]->x(), rows.statusTop, lbClip->sizeHint().width(), rows.labelHeight);
  lbHwBypass->setGeometry(std::max(outLeft - 10, lbClip->geometry().right() + 7), rows.statusTop,
                          lbHwBypass->sizeHint().width(), rows.labelHeight);
  gbLevels->setFixedSize(std::max(limitersLeft + limitersRight + 6, lbHwBypass->geometry().right() + 7),
                         rows.height);
}

void TProcessorPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    ArrangeLevels();
    ArrangeMpxLevels();
  }
}

void TProcessorPage::pcProcessorChange(QObject*) {
  const bool presets = pcProcessor->currentWidget() == pgProcPresets;
  btSaveProcOnair->setVisible(presets);
  QListWidget* list = pgProcPresets->lvPresetName;
  if (presets && list->isVisible() && list->isEnabled()) list->setFocus();
}

// ---- meter display ----------------------------------------------------------------------------

void TProcessorPage::SetIndicatorColor(QLabel* label, qint32 kind, bool state) {
  SetTextColor(label, ColorFromWin(meters::IndicatorColor(kind, state)));
}

bool TProcessorPage::ClipLevelMode() const {
  return pbMasterLim->Hidden();
}

void TProcessorPage::SetClipLevelMode(bool clipLevel) {
  pbMasterLim->SetHidden(clipLevel);
  lbLimiters->setText(clipLevel ? QStringLiteral("CLIP LEVEL") : QStringLiteral("LIMITERS"));
  for (QLabel* l : {lbb1, lbb2, lbb3, cxLabel46, lbGated}) l->setVisible(!clipLevel);
  pbAgc->SetHidden(clipLevel);
  cxGroupBox2->update();
  pbBassLim->SetHidden(clipLevel);
  // The range that keeps Min < Max is written first.
  if (clipLevel) {
    scAgc->SetTickColor(Qt::black);
    scAgc->SetValueColor(Qt::black);
    pbHfLim->SetInverted(true);
    LimScale->SetMax(6);
    LimScale->SetMin(0.0001f);
    LimScale->SetStepValue(1);
  } else {
    scAgc->SetTickColor(QColor(56, 56, 56));
    scAgc->SetValueColor(QColor(192, 192, 192));
    pbHfLim->SetInverted(false);
    LimScale->SetMin(-25);
    LimScale->SetMax(0.0001f);
    LimScale->SetStepValue(5);
  }
}

void TProcessorPage::ShowMeters(const meters::TMeterView& v) {
  lbHwBypass->setVisible(v.HardwareBypass);
  if (v.ClipLevelMode != ClipLevelMode()) SetClipLevelMode(v.ClipLevelMode);
  const auto show = [](Vgl_ProgressBarBox* bar, const std::optional<int>& position) {
    if (position) bar->SetPosition(*position);
  };
  show(pbBassLim, v.BassLim);
  show(pbMasterLim, v.MasterLim);
  show(pbHfLim, v.HfLim);
  show(pbAgc, v.Agc);
  for (std::size_t i = 0; i < InLevelBars.size(); ++i) show(InLevelBars[i], v.InLevels[i]);
  for (std::size_t i = 0; i < OutLevelBars.size(); ++i) show(OutLevelBars[i], v.OutLevels[i]);
  SetIndicatorColor(lbGated, meters::kGreenKind, v.Gated);
  SetIndicatorColor(lbClip, meters::kRedKind, v.AnalogueClip);
}

void TProcessorPage::ShowInputLabels(int input, bool mpxChangeover) {
  for (int i = 0; i < 3; ++i) SetIndicatorColor(BarLabels[i], meters::kGreenKind, input == i);
  if (!mpxChangeover) return;
  SetIndicatorColor(BarLabels[3], meters::kGreenKind, input == 3);
  if (meters::OnAirInputFits(input)) lbOutput->setText(BarLabels[input]->text());
}

void TProcessorPage::ShowMpxLevels(const meters::TMpxLevelsView& v) {
  lbMpxLev->setText(v.MpxText);
  lbPilotLev->setText(v.PilotText);
  lbRdsLev->setText(v.RdsText);
  pbMpxInputLevel->SetColor(
      ColorFromWin(v.OverDeviation ? meters::kMpxOverDeviationColor : meters::kMpxBarColor));
  pbMpxInputLevel->SetPosition(v.MpxPosition);
  pbPilotLevel->SetPosition(v.PilotPosition);
  pbRdsLevel->SetPosition(v.RdsPosition);
}

void TProcessorPage::ShowBackupStatus(const meters::TBackupView& v) {
  for (std::size_t i = 0; i < Shapes.size(); ++i) Shapes[i]->SetBrushColor(ColorFromWin(v.LampColors[i]));
  for (std::size_t i = 0; i < BarLabels.size(); ++i) {
    BarLabels[i]->BackupMark = v.InputBorders[i] != meters::kWindowFrameColor;
    BarLabels[i]->SetBorderColor(ColorFromWin(v.InputBorders[i]));
  }
}

// ---- layout for the model -----------------------------------------------------------------------

void TProcessorPage::LayOutLevelsForChangeover(bool mpx) {
  changeoverLayout_ = true;
  lbLimiters->hide();
  LimScale->hide();
  pbHfLim->SetHidden(true);
  pbAgc->resize(0, pbAgc->height());
  scAgc->resize(0, scAgc->height());
  for (Vgl_ProgressBarBox* bar : InLevelBars) {
    bar->SetPosition(50);
    bar->resize(kChangeoverBarWidth, kBarHeight);
  }
  for (TInputLabel* label : BarLabels) label->SetBorderWidth(2);
  lbOutput->SetBorderWidth(2);
  lbOutput->show();
  SetTextColor(lbOutput, QColor(0, 255, 0));
  BarLabels[3]->setVisible(mpx);
  ArrangeLevels();
}

void TProcessorPage::ShowAgcScale(bool shown) {
  scAgc->SetTickColor(shown ? QColor(56, 56, 56) : QColor(Qt::black));
  scAgc->SetValueColor(shown ? QColor(192, 192, 192) : QColor(Qt::black));
}

void TProcessorPage::ApplyModel(const TSetupModel& model) {
  pcProcessor->setTabVisible(pcProcessor->indexOf(pgProcPresets), model.HasPresets);
  Setup->ApplyModel(model);
  if (model.IsChangeOver) {
    if (model.IsMpxChangeover) ShowMpxDecoder();
    LayOutLevelsForChangeover(model.IsMpxChangeover);
  }
  pgProcPresets->lbOnair->setText(model.HasPresets ? QStringLiteral("Onair :") : QString());
  ShowAgcScale(model.HasPresets);
}

void TProcessorPage::ShowMpxDecoder() {
  InLevelBars[6]->show();
  InLevelBars[7]->show();
  for (TLampShape* lamp : Shapes) lamp->show();
}
