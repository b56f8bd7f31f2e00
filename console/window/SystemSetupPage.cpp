// The system setup's two tabs: the audio inputs and outputs with the per-input presets, the audio
// backup and the MPX decoder; and the system: RDS, pilot, MPX output and the device's network.
#include "console/window/SystemSetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "console/window/controls/Ipv4Edit.h"
#include "console/window/controls/PiCodeEdit.h"
#include "widgets/Named.h"

namespace {

// Builds a combo box filled in order with the N fixed names, so an item's index is its position in
// the array.
template <size_t N>
QComboBox* FixedList(QWidget* parent, const char* name, const std::array<const char*, N>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  for (const char* item : items) c->addItem(QLatin1String(item));
  return c;
}

// A list of the device's preset names, wide enough for a whole name whatever the names read.
QComboBox* PresetList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The minimum contents length equals the byte size of a preset slot's Name field, so a name that
  // fills the whole field still fits the width.
  c->setMinimumContentsLength(static_cast<int>(sizeof(TPresetSlot::Name)));
  return c;
}

// A number editor with `decimals` places, stepping by its last place.
QDoubleSpinBox* Number(QWidget* parent, const char* name, double min, double max, int decimals) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setDecimals(decimals);
  s->setRange(min, max);
  // The step follows the last shown place: 0 decimals step by 1, 1 decimal by 0.1, and 2 or more
  // by 0.01.
  s->setSingleStep(decimals == 0 ? 1.0 : decimals == 1 ? 0.1 : 0.01);
  return s;
}

// An integer editor held to min..max; Qt clamps any value set outside that range to the nearer
// end.
QSpinBox* Whole(QWidget* parent, const char* name, int min, int max) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(min, max);
  return s;
}

// The captions of the device's network editors.
const char* NetworkCaption(TSetupEditor editor) {
  // These captions label the network rows and also name the faulty editor in WrongAddress, so both
  // read the same; any other editor gets an empty caption.
  switch (editor) {
    case TSetupEditor::edProcessorIp:
      return "NET IP";
    case TSetupEditor::edNetMask:
      return "NET MASK";
    case TSetupEditor::edProcessorGateway:
      return "NET GATEWAY";
    default:
      return "";
  }
}

QLineEdit* AddressEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  // Never narrower than its size hint, which holds a whole dotted address.
  e->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  LimitToIpv4(e);
  return e;
}

// A caption and its editor on one row of a grid.
void Row(QGridLayout* grid, int row, QWidget* caption, QWidget* editor) {
  // Caption in column 0, editor in column 1; a control that needs the full width is added with a
  // column span of 2 instead.
  grid->addWidget(caption, row, 0);
  grid->addWidget(editor, row, 1);
}

// A column of a tab from the top: rows of editors, then groups.
QVBoxLayout* Column(std::initializer_list<QLayout*> rows, std::initializer_list<QWidget*> groups) {
  // The trailing stretch takes the spare height, so rows and groups stay packed at the top of the
  // column.
  auto* column = new QVBoxLayout;
  for (QLayout* r : rows) column->addLayout(r);
  for (QWidget* group : groups) column->addWidget(group);
  column->addStretch(1);
  return column;
}

// A tab in two columns side by side.
void Columns(QWidget* page, QLayout* left, QLayout* right) {
  // Equal stretch factors of 1 give each column half of the spare width; the layout is installed
  // on page.
  auto* columns = new QHBoxLayout(page);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
}

// The layout inside `w`'s parent that holds `w`, searched through nested layouts.
QLayout* LayoutHolding(QLayout* layout, QWidget* w) {
  // Depth-first: a nested layout's items are searched before its later siblings. Returns the
  // layout whose own items include w, or nullptr for a null layout or when w is not found.
  if (!layout) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return layout;
    if (QLayout* inner = LayoutHolding(item->layout(), w)) return inner;
  }
  return nullptr;
}

}  // namespace

// Both tabs must be built before ListEditors, which files their controls by pointer; run earlier,
// it would file null pointers.
TSystemSetupPage::TSystemSetupPage(QObject* parent) : QObject(parent) {
  BuildAudioPage();
  BuildSystemPage();
  ListEditors();
}

void TSystemSetupPage::BuildAudioPage() {
  // The tab has no parent here; it gets one when the processor page places it in its page control.
  pgProgAudioIO = new QWidget;
  pgProgAudioIO->setObjectName(QStringLiteral("pgProgAudioIO"));
  QWidget* page = pgProgAudioIO;

  // Inputs and outputs.
  auto* io = new QGridLayout;
  // The list index is the input number that ShowAudioInput selects.
  cbAudioInput = FixedList(page, "cbAudioInput", kAudioInputNames);
  Row(io, 0, NamedLabel(QStringLiteral("Audio Input"), page), cbAudioInput);
  // Whole dB from -12 to 12; the other input levels below step in tenths.
  seAnalogInputLevel = Number(page, "seAnalogInputLevel", -12, 12, 0);
  Row(io, 1, NamedLabel(QStringLiteral("Analog In Level dB"), page), seAnalogInputLevel);
  seDigitalInputLevel = Number(page, "seDigitalInputLevel", -12, 6, 1);
  Row(io, 2, NamedLabel(QStringLiteral("Digital In Level dB"), page), seDigitalInputLevel);
  seNetworkInputLevel = Number(page, "seNetworkInputLevel", -12, 6, 1);
  Row(io, 3, NamedLabel(QStringLiteral("Network In Level dB"), page), seNetworkInputLevel);
  // Unlike the unnamed captions, this one is kept in a member, so it stays reachable after
  // construction.
  cxLabel21 = NamedLabel(QStringLiteral("Bypass In Level dB"), page, "cxLabel21");
  seBypassInputLevel = Number(page, "seBypassInputLevel", -12, 20, 1);
  Row(io, 4, cxLabel21, seBypassInputLevel);
  cbInputHPF = NamedCheck(QStringLiteral("Input 30Hz HPF"), page, "cbInputHPF");
  // Spans both columns, since a check box carries its own caption.
  io->addWidget(cbInputHPF, 5, 0, 1, 2);
  lbAudioDelay = NamedLabel(QStringLiteral("Audio delay (mS)"), page, "lbAudioDelay");
  // Whole milliseconds from 0 to 1350.
  seAudioDelay = Whole(page, "seAudioDelay", 0, 1350);
  Row(io, 6, lbAudioDelay, seAudioDelay);
  seAudioOutputLevel = Number(page, "seAudioOutputLevel", -12, 12, 1);
  auto* out = new QGridLayout;
  Row(out, 0, NamedLabel(QStringLiteral("Analog Out Level dB"), page), seAudioOutputLevel);
  cxLabel24 = NamedLabel(QStringLiteral("Analog Output Mode"), page, "cxLabel24");
  cbAudioOutputMode = FixedList(page, "cbAudioOutputMode", kAudioOutputPositionNames);
  Row(out, 1, cxLabel24, cbAudioOutputMode);
  cxLabel23 = NamedLabel(QStringLiteral("Analog Output Deemphasis"), page, "cxLabel23");
  cbAudioOutDeemph = FixedList(page, "cbAudioOutDeemph", kPreemphasisNames);
  Row(out, 2, cxLabel23, cbAudioOutDeemph);
  seDigAudioOutputLevel = Number(page, "seDigAudioOutputLevel", -12, 0, 1);
  Row(out, 3, NamedLabel(QStringLiteral("AES Out Level dB"), page), seDigAudioOutputLevel);

  // The preset of each input.
  auto* presets = new QGridLayout;
  cbDepPresets = NamedCheck(QStringLiteral("Source dependent presets"), page, "cbDepPresets");
  presets->addWidget(cbDepPresets, 0, 0, 1, 2);
  cxLabel13 = NamedLabel(QStringLiteral("Preset for analog"), page, "cxLabel13");
  cbAnalogProc = PresetList(page, "cbAnalogProc");
  Row(presets, 1, cxLabel13, cbAnalogProc);
  cxLabel14 = NamedLabel(QStringLiteral("Preset for digital"), page, "cxLabel14");
  cbDigitalProc = PresetList(page, "cbDigitalProc");
  Row(presets, 2, cxLabel14, cbDigitalProc);
  cxLabel17 = NamedLabel(QStringLiteral("Preset for network"), page, "cxLabel17");
  cbNetworkProc = PresetList(page, "cbNetworkProc");
  Row(presets, 3, cxLabel17, cbNetworkProc);
  // The toggled state is ignored; the handler reads the check box itself, as it also must when
  // ShowSetup calls it with no sender.
  connect(cbDepPresets, &QCheckBox::toggled, this, [this] { cbDepPresetsClick(cbDepPresets); });

  // Audio backup.
  gbAudioBackup = new QGroupBox(QStringLiteral("Audio backup"), page);
  gbAudioBackup->setObjectName(QStringLiteral("gbAudioBackup"));
  QWidget* b = gbAudioBackup;
  cbAudioBackupEnabled = NamedCheck(QStringLiteral("Audio Backup Enabled"), b, "cbAudioBackupEnabled");
  connect(cbAudioBackupEnabled, &QCheckBox::toggled, this,
          [this] { cbAudioBackupEnabledClick(cbAudioBackupEnabled); });
  lbMainInput = NamedLabel(QStringLiteral("Input 1:"), b, "lbMainInput");
  cbMainAudioInput = FixedList(b, "cbMainAudioInput", kAudioInputNames);
  lbBackInput = NamedLabel(QStringLiteral("Input 2:"), b, "lbBackInput");
  cbBackAudioInput = FixedList(b, "cbBackAudioInput", kAudioInputNames);
  cxLabel49 = NamedLabel(QStringLiteral("Input 3:"), b, "cxLabel49");
  cbThirdInput = FixedList(b, "cbThirdInput", kAudioInputNames);
  lbFOurthInput = NamedLabel(QStringLiteral("Input 4:"), b, "lbFOurthInput");
  cbFourthInput = FixedList(b, "cbFourthInput", kAudioInputNames);
  seAlmTimeout = Whole(b, "seAlmTimeout", 0, 255);
  seBackTimeout = Whole(b, "seBackTimeout", 0, 255);
  // The threshold runs from -60 to 0 dB; both timeouts run from 0 to 255 seconds.
  seAlmThreshold = Whole(b, "seAlmThreshold", -60, 0);
  auto* backup = new QGridLayout(gbAudioBackup);
  backup->addWidget(cbAudioBackupEnabled, 0, 0, 1, 2);
  Row(backup, 1, lbMainInput, cbMainAudioInput);
  Row(backup, 2, lbBackInput, cbBackAudioInput);
  Row(backup, 3, cxLabel49, cbThirdInput);
  Row(backup, 4, lbFOurthInput, cbFourthInput);
  Row(backup, 5, NamedLabel(QStringLiteral("Alarm Timeout (S)"), b), seAlmTimeout);
  Row(backup, 6, NamedLabel(QStringLiteral("Back Timeout (S)"), b), seBackTimeout);
  Row(backup, 7, NamedLabel(QStringLiteral("Alarm Threshold (dB)"), b), seAlmThreshold);
  // The editor column takes any extra width of the group.
  backup->setColumnStretch(1, 1);
  // Input 4 starts hidden; cbAudioBackupEnabledClick changes the fourth list's enabled state only
  // while it is shown.
  for (QWidget* w : {static_cast<QWidget*>(lbFOurthInput), static_cast<QWidget*>(cbFourthInput)}) w->hide();

  // The MPX decoder of MPX changeover models.
  gbMpx = new QGroupBox(QStringLiteral("MPX Decoder"), page);
  gbMpx->setObjectName(QStringLiteral("gbMpx"));
  edPiToMatch = new QLineEdit(gbMpx);
  edPiToMatch->setObjectName(QStringLiteral("edPiToMatch"));
  LimitToPiCode(edPiToMatch);
  cbCheckPI = NamedCheck(QStringLiteral("Check PI"), gbMpx, "cbCheckPI");
  cbIgnoreRegional = NamedCheck(QStringLiteral("Ignore Regional"), gbMpx, "cbIgnoreRegional");
  lbMPXMode = NamedLabel(QStringLiteral("Mode"), gbMpx, "lbMPXMode");
  lbMPXDeemph = NamedLabel(QStringLiteral("Deemph"), gbMpx, "lbMPXDeemph");
  // Rows 3 and 4 hold captions only; TakeMpxDecoderChoices later puts the modulation and
  // deemphasis lists into column 1 of this grid.
  auto* decoder = new QGridLayout;
  Row(decoder, 0, NamedLabel(QStringLiteral("Match PI"), gbMpx), edPiToMatch);
  decoder->addWidget(cbCheckPI, 1, 0, 1, 2);
  decoder->addWidget(cbIgnoreRegional, 2, 0, 1, 2);
  decoder->addWidget(lbMPXMode, 3, 0);
  decoder->addWidget(lbMPXDeemph, 4, 0);
  // The decoder's settings on the left, its meters (the processor page's) on the right.
  mpxSettings_ = new QVBoxLayout;
  // The stretch sits under the decoder grid, so the layout that AddMpxDecoderMeters adds later
  // lands below it, at the bottom of the group.
  mpxSettings_->addLayout(decoder);
  mpxSettings_->addStretch(1);
  auto* mpx = new QHBoxLayout(gbMpx);
  mpx->setContentsMargins(4, 2, 4, 2);
  mpx->addLayout(mpxSettings_, 1);
  // The group starts hidden, so it stays out of sight on any model that never shows it.
  gbMpx->hide();

  // These start hidden but remain in the editor table that ListEditors builds.
  for (QWidget* w : std::initializer_list<QWidget*>{cbInputHPF, lbAudioDelay, seAudioDelay}) w->hide();

  // The inputs and outputs over the MPX decoder; the per-input presets over the audio backup: on
  // every model but the MPX changeover, whose decoder meters are tall, the tab is no higher than
  // the level meters beside it.
  Columns(page, Column({io, out}, {gbMpx}), Column({presets}, {gbAudioBackup}));
}

void TSystemSetupPage::BuildSystemPage() {
  pgProcSys = new QWidget;
  pgProcSys->setObjectName(QStringLiteral("pgProcSys"));
  QWidget* page = pgProcSys;

  // One grid holds every System setting row; rows 0, 9 and 10 are full-width check boxes.
  auto* sys = new QGridLayout;
  cbRdsEnabled = NamedCheck(QStringLiteral("RDS Enabled"), page, "cbRdsEnabled");
  sys->addWidget(cbRdsEnabled, 0, 0, 1, 2);
  cxLabel12 = NamedLabel(QStringLiteral("RDS Level KHz"), page, "cxLabel12");
  // RDS level from 0 to 6 kHz in tenths; the pilot level below runs from 4 to 12.
  seRdsLevel = Number(page, "seRdsLevel", 0, 6, 1);
  Row(sys, 1, cxLabel12, seRdsLevel);
  cxLabel15 = NamedLabel(QStringLiteral("Pilot Level KHz"), page, "cxLabel15");
  seProcPilotLevel = Number(page, "seProcPilotLevel", 4, 12, 1);
  Row(sys, 2, cxLabel15, seProcPilotLevel);
  cxLabel16 = NamedLabel(QStringLiteral("Pilot Phase \u00B0"), page, "cxLabel16");
  // Pilot phase runs from -1 to 1 in hundredths, stepping by 0.01.
  seProcPilotPhase = Number(page, "seProcPilotPhase", -1, 1, 2);
  Row(sys, 3, cxLabel16, seProcPilotPhase);
  cxLabel40 = NamedLabel(QStringLiteral("Modulation "), page, "cxLabel40");
  cbModulationType = FixedList(page, "cbModulationType", kModulationTypeNames);
  Row(sys, 4, cxLabel40, cbModulationType);
  cxLabel41 = NamedLabel(QStringLiteral("Preemphasis"), page, "cxLabel41");
  cbProcPreemphasis = FixedList(page, "cbProcPreemphasis", kPreemphasisNames);
  Row(sys, 5, cxLabel41, cbProcPreemphasis);
  cxLabel25 = NamedLabel(QStringLiteral("MPX Out Level dB"), page, "cxLabel25");
  seMpxOutputLevel = Number(page, "seMpxOutputLevel", -6, 6, 1);
  Row(sys, 6, cxLabel25, seMpxOutputLevel);
  cxLabel26 = NamedLabel(QStringLiteral("MPX Audio Level %"), page, "cxLabel26");
  // A whole percentage from 70 to 100.
  seMpxAudioLevel = Whole(page, "seMpxAudioLevel", 70, 100);
  Row(sys, 7, cxLabel26, seMpxAudioLevel);
  lbOutClipLevel = NamedLabel(QStringLiteral("Out Clip level dB"), page, "lbOutClipLevel");
  seOutClipLevel = Number(page, "seOutClipLevel", 0, 12, 1);
  Row(sys, 8, lbOutClipLevel, seOutClipLevel);
  cbPreemphLimiter = NamedCheck(QStringLiteral("Preemphasis Limiter"), page, "cbPreemphLimiter");
  sys->addWidget(cbPreemphLimiter, 9, 0, 1, 2);
  cbMpxLimiter = NamedCheck(QStringLiteral("MPX power limiter enable"), page, "cbMpxLimiter");
  sys->addWidget(cbMpxLimiter, 10, 0, 1, 2);
  lbMpxPower = NamedLabel(QStringLiteral("MPX power limit dBr"), page, "lbMpxPower");
  seMpxPower = Number(page, "seMpxPower", -1, 12, 1);
  Row(sys, 11, lbMpxPower, seMpxPower);
  // The MPX power limiter and its level start hidden, though both stay in the editor table.
  for (QWidget* w : std::initializer_list<QWidget*>{cbMpxLimiter, lbMpxPower, seMpxPower}) w->hide();

  // The device's own network settings.
  auto* network = new QGroupBox(QStringLiteral("Network"), page);
  network->setObjectName(QStringLiteral("gbNetwork"));
  edProcessorIp = AddressEdit(network, "edProcessorIp");
  edNetMask = AddressEdit(network, "edNetMask");
  edProcessorGateway = AddressEdit(network, "edProcessorGateway");
  // Port 0 lies outside the range, so the editor always shows a value from 1 to 65535.
  seProcNetPort = Whole(network, "seProcNetPort", 1, 65535);
  auto* net = new QGridLayout(network);
  using E = TSetupEditor;
  // The captions come from NetworkCaption, so a wrong-address message names the row the operator
  // sees.
  Row(net, 0, NamedLabel(QLatin1String(NetworkCaption(E::edProcessorIp)), network), edProcessorIp);
  Row(net, 1, NamedLabel(QLatin1String(NetworkCaption(E::edNetMask)), network), edNetMask);
  Row(net, 2, NamedLabel(QLatin1String(NetworkCaption(E::edProcessorGateway)), network), edProcessorGateway);
  Row(net, 3, NamedLabel(QStringLiteral("NET PORT"), network), seProcNetPort);

  // The System grid fills the left column; the right column holds only the network group.
  Columns(page, Column({sys}, {}), Column({}, {network}));
}

void TSystemSetupPage::ListEditors() {
  using E = TSetupEditor;
  // Each pair files a control under its TSetupEditor; Show, Store, WrongAddress and Editor look
  // controls up through this table by enumerator.
  const std::pair<E, QWidget*> editors[] = {
      {E::cbRdsEnabled, cbRdsEnabled},
      {E::seRdsLevel, seRdsLevel},
      {E::seProcPilotLevel, seProcPilotLevel},
      {E::seProcPilotPhase, seProcPilotPhase},
      {E::cbModulationType, cbModulationType},
      {E::cbProcPreemphasis, cbProcPreemphasis},
      {E::seMpxOutputLevel, seMpxOutputLevel},
      {E::seMpxAudioLevel, seMpxAudioLevel},
      {E::seOutClipLevel, seOutClipLevel},
      {E::cbPreemphLimiter, cbPreemphLimiter},
      {E::cbMpxLimiter, cbMpxLimiter},
      {E::seMpxPower, seMpxPower},
      {E::edProcessorIp, edProcessorIp},
      {E::edNetMask, edNetMask},
      {E::edProcessorGateway, edProcessorGateway},
      {E::seProcNetPort, seProcNetPort},
      {E::cbAudioInput, cbAudioInput},
      {E::seAnalogInputLevel, seAnalogInputLevel},
      {E::seDigitalInputLevel, seDigitalInputLevel},
      {E::seNetworkInputLevel, seNetworkInputLevel},
      {E::seBypassInputLevel, seBypassInputLevel},
      {E::seAudioOutputLevel, seAudioOutputLevel},
      {E::cbAudioOutputMode, cbAudioOutputMode},
      {E::cbAudioOutDeemph, cbAudioOutDeemph},
      {E::seDigAudioOutputLevel, seDigAudioOutputLevel},
      {E::cbDepPresets, cbDepPresets},
      {E::cbAnalogProc, cbAnalogProc},
      {E::cbDigitalProc, cbDigitalProc},
      {E::cbNetworkProc, cbNetworkProc},
      {E::cbInputHPF, cbInputHPF},
      {E::seAudioDelay, seAudioDelay},
      {E::cbAudioBackupEnabled, cbAudioBackupEnabled},
      {E::seAlmTimeout, seAlmTimeout},
      {E::seBackTimeout, seBackTimeout},
      {E::seAlmThreshold, seAlmThreshold},
      {E::cbMainAudioInput, cbMainAudioInput},
      {E::cbBackAudioInput, cbBackAudioInput},
      {E::cbThirdInput, cbThirdInput},
      {E::cbFourthInput, cbFourthInput},
      {E::edPiToMatch, edPiToMatch},
      {E::cbCheckPI, cbCheckPI},
      {E::cbIgnoreRegional, cbIgnoreRegional},
  };
  // Compilation fails when the table and the enumeration differ in length, so each new enumerator
  // needs a row here.
  static_assert(std::size(editors) == kSetupEditorCount);
  for (const auto& [editor, w] : editors) {
    // The enumerator's value is the array slot, so the enumerators must run from 0 to
    // kSetupEditorCount - 1.
    const auto i = static_cast<size_t>(editor);
    editors_[i] = w;
    // Any change after the display releases a held editor: its value is the operator's now.
    const auto release = [this, i] { held_[i] = false; };
    // activated and textEdited fire only on the operator's actions, but valueChanged also fires
    // when code sets a spin box, which likewise releases it. Check boxes get no connection, since
    // Show never holds a Flag or Bit editor.
    if (auto* list = qobject_cast<QComboBox*>(w))
      connect(list, &QComboBox::activated, this, release);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
      connect(real, &QDoubleSpinBox::valueChanged, this, release);
    else if (auto* whole = qobject_cast<QSpinBox*>(w))
      connect(whole, &QSpinBox::valueChanged, this, release);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
      connect(edit, &QLineEdit::textEdited, this, release);
  }
}

// ---- the record ------------------------------------------------------------------------------

void TSystemSetupPage::ShowSetup(const TSetupRecord& setup, const TSetupModel& model) {
  // On preset models, the analog list's current items replace those of the digital and network
  // lists, and an empty analog list empties both. Clearing drops their current choice until Show
  // sets it again.
  if (model.HasPresets) {
    QStringList names;
    for (int i = 0; i < cbAnalogProc->count(); ++i) names << cbAnalogProc->itemText(i);
    for (QComboBox* list : {cbDigitalProc, cbNetworkProc}) {
      list->clear();
      list->addItems(names);
    }
  }
  // Only the model's fields are shown; editors outside them keep their values and held marks.
  for (const TSetupEditorField& field : SetupEditorFields(model)) Show(setup, field);
  // Recomputes the enabled states from the ticks just set. setChecked emits toggled only when the
  // tick actually changes, so otherwise the handlers might not run.
  cbDepPresetsClick(nullptr);
  cbAudioBackupEnabledClick(nullptr);
}

void TSystemSetupPage::Show(const TSetupRecord& setup, const TSetupEditorField& field) {
  const auto i = static_cast<size_t>(field.Editor);
  QWidget* w = editors_[i];
  bool held = false;
  using K = TSetupEditorKind;
  switch (field.Kind) {
    // The value is set and then read back, so what counts is what the box displays after its range
    // and decimals apply. For example, 15 in a -12..12 box shows 12; when RoundScaled of the shown
    // value at the field's Scale differs from the stored value, the editor is held.
    case K::Number: {
      const double value = SetupNumber(setup, field);
      double shown = value;
      if (auto* real = qobject_cast<QDoubleSpinBox*>(w)) {
        real->setValue(value);
        shown = real->value();
      } else if (auto* whole = qobject_cast<QSpinBox*>(w)) {
        // The cast truncates toward zero, and Qt then clamps the result to the box's range.
        whole->setValue(static_cast<int>(value));
        shown = whole->value();
      }
      held = RoundScaled(shown, field.Field.Scale) != StoredValue(setup, field.Field);
      break;
    }
    case K::Choice: {
      // The cast depends on the editor table putting a QComboBox behind every Choice editor.
      auto* list = static_cast<QComboBox*>(w);
      const int index = SetupChoice(setup, field);
      // An index outside the items, such as 5 on a three-item list or any negative index, holds
      // the editor; unless the field keeps such an entry, the list then shows no selection.
      if (index >= 0 && index < list->count()) {
        list->setCurrentIndex(index);
      } else {
        held = true;
        if (!field.KeepsEntryBeyondItems) list->setCurrentIndex(-1);
      }
      break;
    }
    case K::Flag:
    case K::Bit:
      // Ticks always show what the record holds, so these editors are never held.
      static_cast<QCheckBox*>(w)->setChecked(SetupTick(setup, field));
      break;
    case K::Address:
    case K::NetMask:
    case K::HexWord:
      // When no text can be formed, the editor keeps its earlier text and is held.
      if (const std::optional<QString> text = SetupText(setup, field))
        static_cast<QLineEdit*>(w)->setText(*text);
      else
        held = true;
      break;
  }
  // Set last because a spin box's setValue above emits valueChanged, whose release would otherwise
  // override this mark.
  held_[i] = held;
}

void TSystemSetupPage::SetupFromControls(TSetupRecord& setup, const TSetupModel& model) const {
  // Stores in the order of the model's fields; editors outside them touch no bytes.
  for (const TSetupEditorField& field : SetupEditorFields(model)) Store(setup, field);
}

void TSystemSetupPage::Store(TSetupRecord& setup, const TSetupEditorField& field) const {
  const auto i = static_cast<size_t>(field.Editor);
  // A held editor leaves its bytes as they were, so a value it could not display is not
  // overwritten by what it does display.
  if (held_[i]) return;
  QWidget* w = editors_[i];
  using K = TSetupEditorKind;
  switch (field.Kind) {
    case K::Number:
      // A Number editor that is neither kind of spin box stores nothing.
      if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
        StoreSetupNumber(setup, field, real->value());
      else if (auto* whole = qobject_cast<QSpinBox*>(w))
        StoreSetupNumber(setup, field, whole->value());
      break;
    case K::Choice:
      // currentIndex is -1 while the list shows no selection, and StoreSetupChoice receives that
      // value unchanged.
      StoreSetupChoice(setup, field, static_cast<QComboBox*>(w)->currentIndex());
      break;
    case K::Flag:
    case K::Bit:
      StoreSetupTick(setup, field, static_cast<QCheckBox*>(w)->isChecked());
      break;
    case K::Address:
    case K::NetMask:
    case K::HexWord:
      StoreSetupText(setup, field, static_cast<QLineEdit*>(w)->text());
      break;
  }
}

TSystemSetupPage::TWrongAddress TSystemSetupPage::WrongAddress(const TSetupModel& model) const {
  for (const TSetupEditorField& field : SetupEditorFields(model)) {
    const auto i = static_cast<size_t>(field.Editor);
    // Only address and mask editors are checked, and held ones are skipped because Store will not
    // write them; HexWord editors are never checked here.
    if ((field.Kind != TSetupEditorKind::Address && field.Kind != TSetupEditorKind::NetMask) || held_[i])
      continue;
    auto* edit = static_cast<QLineEdit*>(editors_[i]);
    // Returns the first failing editor in the model's field order, captioned by NetworkCaption.
    if (!DottedIpv4(edit->text())) return {edit, QLatin1String(NetworkCaption(field.Editor))};
  }
  // The default value has a null editor and an empty caption.
  return {};
}

void TSystemSetupPage::ShowAudioInput(int input) {
  cbAudioInput->setCurrentIndex(input);
  // setCurrentIndex does not emit activated, so the editor is released here by hand.
  held_[static_cast<size_t>(TSetupEditor::cbAudioInput)] = false;
}

void TSystemSetupPage::ShowInputPreset(int input, int position) {
  QComboBox* const choices[] = {cbAnalogProc, cbDigitalProc, cbNetworkProc};
  // Inputs outside 0..2 are ignored, and the preset lists' held marks are left as they are.
  if (input >= 0 && input < static_cast<int>(std::size(choices))) choices[input]->setCurrentIndex(position);
}

// ---- handlers --------------------------------------------------------------------------------

void TSystemSetupPage::cbAudioBackupEnabledClick(QObject*) {
  // Reads the tick itself, so the sender goes unused and nullptr is acceptable.
  const bool backup = cbAudioBackupEnabled->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{seBackTimeout, seAlmThreshold, cbMainAudioInput,
                                                    cbBackAudioInput, cbThirdInput})
    w->setEnabled(backup);
  // The fourth list follows the tick only while it is shown; while hidden, it keeps its enabled
  // state.
  if (!cbFourthInput->isHidden()) cbFourthInput->setEnabled(backup);
  // The alarm timeout also depends on the RDS mute box, so the shared rule settles it instead of
  // the loop above.
  ApplyAlarmTimeoutRule();
}

void TSystemSetupPage::cbDepPresetsClick(QObject*) {
  const bool perInput = cbDepPresets->isChecked();
  for (QComboBox* list : {cbAnalogProc, cbDigitalProc, cbNetworkProc}) list->setEnabled(perInput);
}

void TSystemSetupPage::ApplyAlarmTimeoutRule() {
  // An unset callback counts as unticked, so the rule works before the main window assigns it. For
  // example, with backup unticked and RDS mute ticked, the timeout stays enabled.
  const bool rdsMute = RdsMuteTicked && RdsMuteTicked();
  seAlmTimeout->setEnabled(cbAudioBackupEnabled->isChecked() || rdsMute);
}

// ---- what the main window does to the page ---------------------------------------------------

void TSystemSetupPage::ClearProcLists() {
  // The lists are left empty with no current item; on preset models the next ShowSetup refills the
  // digital and network lists from the analog one.
  for (QComboBox* list : {cbAnalogProc, cbDigitalProc, cbNetworkProc}) list->clear();
}

void TSystemSetupPage::ClearNetworkEditors() {
  // clear does not emit textEdited, so the held marks stay as they were.
  for (QLineEdit* editor : {edProcessorIp, edProcessorGateway, edNetMask}) editor->clear();
}

void TSystemSetupPage::ShowRdsEnabled(bool on) {
  cbRdsEnabled->setChecked(on);
}

void TSystemSetupPage::TakeMpxDecoderChoices() {
  // The decoder grid is found through the Mode caption it holds, because gbMpx's own layout is the
  // enclosing box layout.
  auto* decoder = static_cast<QGridLayout*>(LayoutHolding(gbMpx->layout(), lbMPXMode));
  const std::pair<QWidget*, int> moves[] = {{cbModulationType, 3}, {cbAudioOutDeemph, 4}};
  for (const auto& [list, row] : moves) {
    // A list already parented to gbMpx has been moved, so a second call changes nothing.
    if (list->parentWidget() == gbMpx) continue;
    // The list leaves its old layout first, and its caption stays behind there.
    if (QLayout* from = LayoutHolding(list->parentWidget()->layout(), list)) from->removeWidget(list);
    // Adding to a layout of gbMpx reparents the list into the group; rows 3 and 4 sit beside Mode
    // and Deemph.
    decoder->addWidget(list, row, 1);
  }
}

void TSystemSetupPage::AddMpxDecoderMeters(QWidget* meters, QLayout* received) {
  // The received layout goes after the stretch in the settings column, so it sits at the bottom.
  mpxSettings_->addLayout(received);
  // gbMpx's layout is the QHBoxLayout built with the group, so the cast holds; the meters get no
  // stretch and stay at the top, right of the settings.
  static_cast<QBoxLayout*>(gbMpx->layout())->addWidget(meters, 0, Qt::AlignTop);
}
