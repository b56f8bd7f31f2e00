#pragma once
// TPresetsPage: the "Processor Presets" tab (pgProcPresets) of the processor page, shown on
// preset models only: the list of the device's presets, the editors of the shown preset under its
// name, and the line naming the preset on air.
//
// The list's selection changes only by a double click: a single click, a drag or a key never
// moves it, and every double click on an entry selects that entry and asks for it to be put on
// air (presetDoubleClicked).
#include <QWidget>

#include "console/core/processor/ProcessorRecords.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QRect;
struct TConsoleState;

class TPresetsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TPresetsPage(TConsoleState& state, QWidget* parent = nullptr);

  // The preset of the selected list entry (slot position + 1) in the editors, its name in the
  // title line and in the on-air line. False, and nothing shown, with no entry selected.
  bool ShowPreset();
  // The editors into bytes 3..49 of `slot`; bytes 21..23, 25, 42 and 50 keep their values.
  void PresetFromControls(TPresetSlot& slot) const;

  // The selected list position, -1 when none.
  int SelectedPosition() const;
  // Selects `position`; a position that is not listed leaves no entry selected.
  void SelectPosition(int position);
  // While a preset is being put on air, double clicks are ignored.
  void SetDoubleClickEnabled(bool on) { doubleClickEnabled_ = on; }

  // The entry's background by its kind and selection, its text in white at the top left.
  void lvPresetNameDrawItem(QPainter& painter, const QRect& rect, int position, const QString& text,
                            bool selected) const;

  // The preset list; its Tag holds the list position of the preset on air (-1: none known).
  QListWidget* lvPresetName = nullptr;
  // The shown preset's name, centred and bold.
  QLineEdit* edProcName = nullptr;
  // "Onair :" on preset models, then "OnAir : " and the name of the preset on air.
  QLabel* lbOnair = nullptr;
  QLabel* cxLabel48 = nullptr;

  // The preset editors.
  QCheckBox* cbStereoExpander = nullptr;
  QDoubleSpinBox* seStereoExpanderLevel = nullptr;
  QCheckBox* cbAgcEnabled = nullptr;
  QDoubleSpinBox* seAGCSpeed = nullptr;
  QDoubleSpinBox* seGateLevel = nullptr;
  QDoubleSpinBox* seProcessDrive = nullptr;
  QDoubleSpinBox* seCompression = nullptr;
  QDoubleSpinBox* seMasterRelease = nullptr;
  QDoubleSpinBox* seBandLink = nullptr;
  QDoubleSpinBox* seBrilliance = nullptr;
  QDoubleSpinBox* sePresence = nullptr;
  QDoubleSpinBox* seBassEq = nullptr;
  QDoubleSpinBox* seBasseq_Freq = nullptr;
  QDoubleSpinBox* seBasseq_q = nullptr;
  QDoubleSpinBox* seBassLimiterThr = nullptr;
  QDoubleSpinBox* seBAssLimiterRelease = nullptr;
  QDoubleSpinBox* seBassClipperThr = nullptr;
  QDoubleSpinBox* seBassClipperSoftness = nullptr;

 signals:
  // A double click selected the entry under the mouse (or hit none): put the selected preset on
  // air.
  void presetDoubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildEditors(class QGridLayout* grid);

  TConsoleState& state_;
  bool doubleClickEnabled_ = true;
};
