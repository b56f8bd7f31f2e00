// The "Processor Presets" tab: the preset list on the left under the on-air line, the shown
// preset's name beside the list and its editors below it.
#include "console/window/PresetsPage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "console/core/ConsoleState.h"
#include "console/core/processor/PresetList.h"
#include "platform/WinColor.h"

namespace {

// The entries' height as designed for the window's 8-point font, whose text is 13 pixels high:
// 3 pixels more than the text, which a larger font keeps.
constexpr int kItemHeight = 16;
// An entry's height is the font height plus kItemSpace, but never less than kItemHeight. For
// example, a 13-pixel font gives 16, and a 20-pixel font gives 23.
constexpr int kItemSpace = 3;

// A number editor of the preset: its control, caption, record field and range (edited values).
struct TPresetEditor {
  // A pointer to member lets one table both store each new spin box into the page's field and
  // later read or set it, without a switch per editor.
  QDoubleSpinBox* TPresetsPage::*control;
  const char* name;
  const char* caption;
  // The field's Scale sets each editor's decimals and step; ShowPreset and PresetFromControls
  // convert through it.
  TRecordField field;
  double min;
  double max;
};

// There are 16 editors, which BuildEditors lays out as two column pairs of 8 rows, in table order.
constexpr TPresetEditor kEditors[] = {
    {&TPresetsPage::seStereoExpanderLevel, "seStereoExpanderLevel", "Expander Level %",
     presetfield::StereoExpander_level, 0, 100},
    {&TPresetsPage::seAGCSpeed, "seAGCSpeed", "AGC Speed", presetfield::Agc_relspeed, 0, 10},
    {&TPresetsPage::seGateLevel, "seGateLevel", "Gate Level dB", presetfield::Gate_level, -60, -20},
    {&TPresetsPage::seProcessDrive, "seProcessDrive", "Proc. Drive dB", presetfield::Input_drive, -12, 20},
    {&TPresetsPage::seCompression, "seCompression", "Compression %", presetfield::Compression, 70, 200},
    {&TPresetsPage::seMasterRelease, "seMasterRelease", "Master Release %", presetfield::Master_release, 40,
     200},
    {&TPresetsPage::seBandLink, "seBandLink", "Band Link %", presetfield::Band_link, 0, 100},
    {&TPresetsPage::seBrilliance, "seBrilliance", "Brilliance %", presetfield::Brilliance, 0, 120},
    {&TPresetsPage::sePresence, "sePresence", "Presence dB", presetfield::Presence, -4, 4},
    {&TPresetsPage::seBassEq, "seBassEq", "Bass EQ dB", presetfield::BassEq_Lev, -6, 6},
    {&TPresetsPage::seBasseq_Freq, "seBasseq_Freq", "Bass EQ Freq Hz", presetfield::BassEq_Freq, 20, 150},
    {&TPresetsPage::seBasseq_q, "seBasseq_q", "Bass EQ Q", presetfield::BassEq_QFact, 0.7, 2.0},
    {&TPresetsPage::seBassLimiterThr, "seBassLimiterThr", "Bass Lim Thr dB", presetfield::BassLim_thr, -6, 6},
    {&TPresetsPage::seBAssLimiterRelease, "seBAssLimiterRelease", "Bass Lim Release %",
     presetfield::BassLim_rel, 30, 200},
    {&TPresetsPage::seBassClipperThr, "seBassClipperThr", "Bass Clip Thr dB", presetfield::BassClip_thr, -12,
     3},
    {&TPresetsPage::seBassClipperSoftness, "seBassClipperSoftness", "Bass Clip Softness",
     presetfield::BassClip_shape, 0, 8},
};

// A scale of 100 gives 2 decimals and 10 gives 1; any other scale, such as 1, gives 0. Together
// with a step of 1/Scale, a scale of 10 edits in steps of 0.1.
int Decimals(int scale) {
  return scale == 100 ? 2 : scale == 10 ? 1 : 0;
}

// Paints the list's entries through the page's drawing handler, all of one height, from the
// list's font.
class TPresetEntryDelegate : public QStyledItemDelegate {
 public:
  // Parented to the page, so the page deletes the delegate.
  explicit TPresetEntryDelegate(TPresetsPage* page) : QStyledItemDelegate(page), page_(page) {}

  // Saving and restoring the painter keeps the pen and fill set by the page's handler from
  // carrying over to the next item. Setting option.font first makes the text use the list's font.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setFont(option.font);
    page_->lvPresetNameDrawItem(*painter, option.rect, index.row(), index.data().toString(),
                                option.state & QStyle::State_Selected);
    painter->restore();
  }
  // Only the height is changed; the width comes from the base delegate.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(),
            std::max(kItemHeight, option.fontMetrics.height() + kItemSpace)};
  }

 private:
  TPresetsPage* page_;
};

}  // namespace

// The event filter is installed on both the list and its viewport, because key events reach the
// list while mouse events reach the viewport.
TPresetsPage::TPresetsPage(TConsoleState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("pgProcPresets"));
  lbOnair = new QLabel(this);
  lbOnair->setObjectName(QStringLiteral("lbOnair"));
  lbOnair->setTextFormat(Qt::PlainText);
  lvPresetName = new QListWidget(this);
  lvPresetName->setObjectName(QStringLiteral("lvPresetName"));
  lvPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
  // Uniform sizes let the view take one row's height for every row, which matches the delegate's
  // fixed height.
  lvPresetName->setUniformItemSizes(true);
  lvPresetName->setItemDelegate(new TPresetEntryDelegate(this));
  lvPresetName->setFixedWidth(150);
  lvPresetName->installEventFilter(this);
  lvPresetName->viewport()->installEventFilter(this);

  edProcName = new QLineEdit(this);
  edProcName->setObjectName(QStringLiteral("edProcName"));
  edProcName->setAlignment(Qt::AlignCenter);
  QFont bold = edProcName->font();
  bold.setBold(true);
  edProcName->setFont(bold);

  // The on-air line over the list runs on over the editors: a whole name and " (src dep.)" are
  // wider than the list.
  auto* page = new QGridLayout(this);
  page->addWidget(lbOnair, 0, 0, 1, 2);
  // The list spans rows 1 to 3 of column 0, beside the name (row 1), the editors (row 2) and the
  // release note (row 3). The on-air line on row 0 spans both columns.
  page->addWidget(lvPresetName, 1, 0, 3, 1);
  page->addWidget(edProcName, 1, 1);
  auto* editors = new QGridLayout;
  BuildEditors(editors);
  page->addLayout(editors, 2, 1);
  cxLabel48 = new QLabel(QStringLiteral("(lower release % value=faster release)"), this);
  cxLabel48->setObjectName(QStringLiteral("cxLabel48"));
  page->addWidget(cxLabel48, 3, 1);
  page->setColumnStretch(1, 1);
}

// The two check boxes share row 0. With 16 editors, kRows = (16 + 1) / 2 = 8. Editor i goes to row
// 1 + i % 8 and columns 2·(i / 8) and the one after. For example, i = 9 (Presence) lands on row 2,
// columns 2 and 3. The buddy lets a label's mnemonic focus its editor.
void TPresetsPage::BuildEditors(QGridLayout* grid) {
  cbStereoExpander = new QCheckBox(QStringLiteral("Stereo Expander Enabled"), this);
  cbStereoExpander->setObjectName(QStringLiteral("cbStereoExpander"));
  cbAgcEnabled = new QCheckBox(QStringLiteral("AGC Enabled"), this);
  cbAgcEnabled->setObjectName(QStringLiteral("cbAgcEnabled"));
  grid->addWidget(cbStereoExpander, 0, 0, 1, 2);
  grid->addWidget(cbAgcEnabled, 0, 2, 1, 2);
  constexpr int kRows = (std::size(kEditors) + 1) / 2;
  int i = 0;
  for (const TPresetEditor& e : kEditors) {
    auto* editor = new QDoubleSpinBox(this);
    editor->setObjectName(QLatin1String(e.name));
    editor->setDecimals(Decimals(e.field.Scale));
    editor->setSingleStep(1.0 / e.field.Scale);
    editor->setRange(e.min, e.max);
    // The editor fields stay null until the constructor has called this method.
    this->*e.control = editor;
    auto* label = new QLabel(QLatin1String(e.caption), this);
    label->setBuddy(editor);
    const int row = 1 + i % kRows;
    const int column = 2 * (i / kRows);
    grid->addWidget(label, row, column);
    grid->addWidget(editor, row, column + 1);
    ++i;
  }
}

// The selected position is mapped to a slot by SlotOfListPosition. With no slot (nothing selected,
// or a position that maps to none), false is returned and no editor changes. The spin boxes clamp
// any value outside their range. The on-air line is rebuilt from the shown preset's name, followed
// by " (src dep.)" while the system setup's Use_Dep_Presets is non-zero.
bool TPresetsPage::ShowPreset() {
  const std::optional<int> slot = SlotOfListPosition(state_.Presets, SelectedPosition());
  if (!slot) return false;
  const TPresetSlot& preset = state_.Presets[static_cast<size_t>(*slot)];
  cbStereoExpander->setChecked(preset.StereoExpander_active != 0);
  cbAgcEnabled->setChecked(preset.Agc_status != 0);
  for (const TPresetEditor& e : kEditors) (this->*e.control)->setValue(EditedValue(preset, e.field));
  const QString name = PresetName(preset);
  edProcName->setText(name);
  QString onAir = QStringLiteral("OnAir : ") + name;
  if (state_.SystemSetup.Use_Dep_Presets != 0) onAir += QStringLiteral(" (src dep.)");
  lbOnair->setText(onAir);
  return true;
}

// This is the reverse of ShowPreset: the name, the two flags as 0 or 1, then each table editor
// through StoreEditedValue. Fields the table does not name are left as they were.
void TPresetsPage::PresetFromControls(TPresetSlot& slot) const {
  SetPresetName(slot, edProcName->text());
  slot.StereoExpander_active = cbStereoExpander->isChecked() ? 1 : 0;
  slot.Agc_status = cbAgcEnabled->isChecked() ? 1 : 0;
  for (const TPresetEditor& e : kEditors) StoreEditedValue(slot, e.field, (this->*e.control)->value());
}

int TPresetsPage::SelectedPosition() const {
  const QList<QListWidgetItem*> selected = lvPresetName->selectedItems();
  return selected.isEmpty() ? -1 : lvPresetName->row(selected.first());
}

// This is how the selection moves, since the event filter blocks the user from moving it. An
// out-of-range position, such as -1 or count(), clears both the selection and the current item, so
// SelectedPosition then returns -1.
void TPresetsPage::SelectPosition(int position) {
  if (position >= 0 && position < lvPresetName->count()) {
    lvPresetName->setCurrentRow(position);
  } else {
    lvPresetName->clearSelection();
    lvPresetName->setCurrentItem(nullptr);
  }
}

// The background colour comes from PresetEntryColour, chosen by list position and selection, and
// is converted from the platform colour value; the text is always white.
void TPresetsPage::lvPresetNameDrawItem(QPainter& painter, const QRect& rect, int position,
                                        const QString& text, bool selected) const {
  painter.fillRect(rect, ColorFromWin(PresetEntryColour(position, selected)));
  painter.setPen(Qt::white);
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Returning true swallows the event. For the list itself, every key press except Tab and Backtab
// is swallowed, so arrows, Home or typed letters cannot change the selection; other events pass
// through.
bool TPresetsPage::eventFilter(QObject* watched, QEvent* event) {
  // Keys never move the selection (focus still moves on with Tab).
  if (watched == lvPresetName) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
  }
  // Events for any other watched object pass through.
  if (watched != lvPresetName->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Takes the focus, without selecting anything.
      lvPresetName->setFocus(Qt::MouseFocusReason);
      // The press is swallowed, so the view never selects on a click; the focus it would have
      // taken is set here instead.
      return true;
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // While double clicks are disabled they are still swallowed, but do nothing. A double click
      // that misses every entry leaves the selection as it was and still emits the signal.
      if (doubleClickEnabled_ && mouse->button() == Qt::LeftButton) {
        if (const QListWidgetItem* item = lvPresetName->itemAt(mouse->position().toPoint()))
          SelectPosition(lvPresetName->row(item));
        emit presetDoubleClicked();
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      // The release is swallowed too, so nothing is selected when the button is let go.
      return true;
    case QEvent::MouseMove:  // a drag selects nothing either
      // Moves with a button held are swallowed, which stops drag selection; moves without a button
      // pass through.
      return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}
