/*
 * Builds the Setup dialog, whose controls are each tied to one TBridgeSettings field by a show
 * function and a take function. Fill shows a settings record with signals blocked and forgets
 * earlier touches. Each control's change signal then marks it touched, and Values returns the
 * filled record with only the touched controls' values taken over, so a setting the operator left
 * alone comes back exactly as stored. A control whose limits were widened to show a stored value
 * gets its own limits back at its first touch or at the next Fill. The dialog also tests and
 * reopens the encoder connection, shows its state on a lamp, and previews the raw text feed.
 */
#include "rds_bridge/window/ConfigWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "device_comm/IPSerComm.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/window/WordFilterPage.h"
#include "rds_bridge/window/controls/SingleLineEdit.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "widgets/Named.h"
#include "widgets/RadioGroup.h"

namespace {

// The connection lamp (Windows colour values).
constexpr quint32 kLampGrey = 0x808080;
// Windows colour values are laid out as 0x00BBGGRR, so green is the middle byte and red is the low
// one.
constexpr quint32 kLampGreen = 0x00FF00;
constexpr quint32 kLampRed = 0x0000FF;

// A stored value outside this range is still shown: ShowNumber widens the range for it.
QSpinBox* Spin(const char* name, int min, int max) {
  auto* box = Named(new QSpinBox, name);
  box->setRange(min, max);
  return box;
}

// A spin edit changed only by its buttons (or the arrow keys), not by typing.
template <typename T>
T* ButtonsOnly(T* box) {
  // The spin box's inner line edit is made read-only; when none is found, the box is returned
  // unchanged.
  if (auto* text = box->template findChild<QLineEdit*>()) text->setReadOnly(true);
  return box;
}

QLineEdit* Edit(const char* name, int maxLength = 0) {
  // Every text of the window goes into a line of a settings file.
  auto* edit = Named(new TSingleLineEdit, name);
  // A maxLength of 0 leaves the line edit's own limit; ShowText may raise either limit to show a
  // longer stored text.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

QCheckBox* Check(const char* name, const char* caption) {
  return Named(new QCheckBox(caption), name);
}

// The tick of such a box is itself a setting, bound through the QGroupBox overload of Bind.
QGroupBox* CheckGroup(const char* name, const char* caption) {
  auto* box = Named(new QGroupBox(caption), name);
  box->setCheckable(true);
  return box;
}

}  // namespace

// Only a reference to connection is kept, so the port must outlive the dialog. setPort opens a
// serial port by number and reports whether that worked.
TfrmConfig::TfrmConfig(QWidget* parent, TMycomm& connection, std::function<bool(int portNumber)> setPort)
    : QDialog(parent), connection_(connection), setPort_(std::move(setPort)) {
  setObjectName("frmConfig");
  setWindowTitle("Setup");

  AdvOfficePager1 = Named(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePager11 = Named(new QWidget, "AdvOfficePager11");
  AdvOfficePager12 = Named(new QWidget, "AdvOfficePager12");
  AdvOfficePage1 = new TWordFilterPage;
  pgUecpConfig = Named(new QWidget, "pgUecpConfig");
  // Each page builder lays out its page and binds its controls; the tabs are added only
  // afterwards.
  CreateSetupPage();
  CreateRawTextPage();
  CreateUecpPage();
  // The word filter page builds its own controls, so only its tick is bound here.
  Bind(AdvOfficePage1->cbEnabledWordFilter, &TBridgeSettings::UseFilter);
  AdvOfficePager1->addTab(AdvOfficePager11, "Setup");
  AdvOfficePager1->addTab(AdvOfficePager12, "Raw text importer");
  AdvOfficePager1->addTab(AdvOfficePage1, "Word Filter");
  AdvOfficePager1->addTab(pgUecpConfig, "UECP (beta)");
  // The UECP tab stays hidden until SetUecpPageVisible(true) is called.
  SetUecpPageVisible(false);

  AdvGlowButton1 = Named(new QPushButton("OK"), "AdvGlowButton1");
  AdvGlowButton2 = Named(new QPushButton("Cancel"), "AdvGlowButton2");
  AdvGlowButton1->setDefault(true);
  // The word filter rows are saved before the dialog is accepted; the settings are only gathered,
  // through Values.
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] {
    AdvGlowButton1Click();
    accept();
  });
  connect(AdvGlowButton2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AdvGlowButton1);
  buttons->addWidget(AdvGlowButton2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AdvOfficePager1);
  layout->addLayout(buttons);

  // The lamp is grey until showEvent sets it from the port's state.
  SetLampColor(SStatus, kLampGrey);
}

void TfrmConfig::CreateSetupPage() {
  gbRTplus = CheckGroup("gbRTplus", "Enable RT+");
  edPrefix = Edit("edPrefix");
  edSeparator = Edit("edSeparator");
  edSuffix = Edit("edSuffix");
  auto* rt = new QFormLayout(gbRTplus);
  rt->addRow("Prefix", edPrefix);
  rt->addRow("Separator", edSeparator);
  rt->addRow("Suffix", edSuffix);
  // The hidden row's control stays bound; left untouched, its setting comes back as stored.
  rt->setRowVisible(edSuffix, false);

  gbPsn = CheckGroup("gbPsn", "Send RT+ titles to PSN");
  seScrollSpeed = Spin("seScrollSpeed", 2, 120);
  seWordSpeed = Spin("seWordSpeed", 2, 120);
  seRepDelay = Spin("seRepDelay", 0, 1200);
  seBlankDuration = Spin("seBlankDuration", 0, 10);
  cbRestartPsn = Check("cbRestartPsn", "Restart from first PSN item after DyPSN");
  edPSNPrefix = Edit("edPSNPrefix", 32);
  edPSNSeparator = Edit("edPSNSeparator", 32);
  edPSNSuffix = Edit("edPSNSuffix", 32);
  cbSyncstart = Check("cbSyncstart", "Sync start DyPSN");
  auto* psn = new QFormLayout(gbPsn);
  psn->addRow("Scroll Interval (Secs)", seScrollSpeed);
  psn->addRow("Word Interval (Secs)", seWordSpeed);
  psn->addRow("Repeat delay (S) (0=no repetition)", seRepDelay);
  psn->addRow("End title blank duration (Secs)", seBlankDuration);
  psn->addRow(cbRestartPsn);
  psn->addRow("Prefix", edPSNPrefix);
  psn->addRow("Separator", edPSNSeparator);
  psn->addRow("Suffix", edPSNSuffix);
  psn->addRow(cbSyncstart);
  psn->setRowVisible(edPSNPrefix, false);
  psn->setRowVisible(edPSNSuffix, false);

  gbTA = CheckGroup("gbTA", "Enable TA");
  seMaxTaDuration = ButtonsOnly(Spin("seMaxTaDuration", 10, 1200));
  edTATrigger = Edit("edTATrigger");
  cbHideTrafficTitle = Check("cbHideTrafficTitle", "Hide traffic title string on radiotext");
  auto* ta = new QFormLayout(gbTA);
  ta->addRow("Max duration (secs)", seMaxTaDuration);
  ta->addRow("TA Trigger string", edTATrigger);
  ta->addRow(cbHideTrafficTitle);

  gbCT = CheckGroup("gbCT", "Enable CT");
  cbOffsetsign = Named(new QComboBox, "cbOffsetsign");
  cbOffsetsign->addItems({"Add offset", "Subtract offset"});
  seOffset = ButtonsOnly(Named(new QDoubleSpinBox, "seOffset"));
  seOffset->setRange(0, 8);
  seOffset->setSingleStep(0.5);
  seOffset->setDecimals(1);
  auto* ct = new QHBoxLayout(gbCT);
  ct->addWidget(cbOffsetsign);
  ct->addWidget(seOffset);
  ct->addWidget(new QLabel("Hours"));

  cbCapitalize = Check("cbCapitalize", "Capitalize strings");
  cbShowLog = Check("cbShowLog", "Show log");
  cbCenterPSN = Check("cbCenterPSN", "Center PSN");
  cbScheduler = Check("cbScheduler", "Use scheduler for dynamic contents");
  cbRtDuration = Named(new QComboBox, "cbRtDuration");
  // Each item's data is its number of seconds, which the take function reads back.
  for (int i = 0; i < kRtDurationItemCount; ++i)
    cbRtDuration->addItem(kRtDurationItems[i], RtDurationSeconds(i));
  cbCopyRdsFile = Check("cbCopyRdsFile", "Create a copy of RDS file");
  edId = Edit("edId", 20);
  cbSaveLog = Check("cbSaveLog", "Save Log");
  cbUnidirectional = Check("cbUnidirectional", "Unidirectional link");
  // Hidden along with its row, yet still bound and still used by UpdateEnabling.
  cbUnidirectional->hide();

  rgCommMode = new TRadioGroup("rgCommMode", "Coder interface", {"Serial", "TCP/IP", "UDP"}, 3);
  seSerialPort = ButtonsOnly(Spin("seSerialPort", 1, 255));
  edIp = Edit("edIp");
  seIpPort = Spin("seIpPort", 1, 65534);
  btTestConn = Named(new QPushButton("Connect"), "btTestConn");
  SStatus = new TStatusLamp("SStatus", QString());
  auto* connection = new QVBoxLayout;
  connection->addWidget(rgCommMode);
  // Kept as a member so that rgCommModeClick can show and hide its rows.
  connectionRows_ = new QFormLayout;
  connectionRows_->addRow("Serial port", seSerialPort);
  connectionRows_->addRow("IP", edIp);
  connectionRows_->addRow("Ip port", seIpPort);
  connection->addLayout(connectionRows_);
  auto* test = new QHBoxLayout;
  test->addWidget(btTestConn);
  test->addWidget(SStatus);
  test->addStretch();
  connection->addLayout(test);

  auto* general = new QFormLayout;
  general->addRow(cbCapitalize);
  general->addRow(cbShowLog);
  general->addRow(cbCenterPSN);
  general->addRow(cbScheduler);
  general->addRow("Max RT+ duration (mins)", cbRtDuration);
  general->addRow(cbCopyRdsFile);
  general->addRow("Program ID", edId);
  general->addRow(cbSaveLog);
  general->addRow(cbUnidirectional);
  general->setRowVisible(cbUnidirectional, false);

  auto* left = new QVBoxLayout;
  left->addWidget(gbRTplus);
  left->addWidget(gbPsn);
  left->addStretch();
  auto* middle = new QVBoxLayout;
  middle->addWidget(gbTA);
  middle->addWidget(gbCT);
  middle->addLayout(general);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addLayout(connection);
  right->addStretch();
  auto* page = new QHBoxLayout(AdvOfficePager11);
  page->addLayout(left);
  page->addLayout(middle);
  page->addLayout(right);

  Bind(gbRTplus, &TBridgeSettings::EnableRT);
  Bind(edPrefix, &TBridgeSettings::Prefix);
  Bind(edSeparator, &TBridgeSettings::Separator);
  Bind(edSuffix, &TBridgeSettings::Suffix);
  Bind(gbPsn, &TBridgeSettings::SendRtToPSN);
  Bind(seScrollSpeed, &TBridgeSettings::ScrollSpeed);
  Bind(seWordSpeed, &TBridgeSettings::WordSpeed);
  Bind(seRepDelay, &TBridgeSettings::RepetitionDelay);
  Bind(seBlankDuration, &TBridgeSettings::BlankDuration);
  Bind(cbRestartPsn, &TBridgeSettings::ResetPSIdx);
  Bind(edPSNPrefix, &TBridgeSettings::PSNPrefix);
  Bind(edPSNSeparator, &TBridgeSettings::PSNSeparator);
  Bind(edPSNSuffix, &TBridgeSettings::PSNSuffix);
  Bind(cbSyncstart, &TBridgeSettings::SyncStart);
  Bind(gbTA, &TBridgeSettings::EnableTA);
  Bind(seMaxTaDuration, &TBridgeSettings::TAMaxDuration);
  Bind(edTATrigger, &TBridgeSettings::TaTrigger);
  Bind(cbHideTrafficTitle, &TBridgeSettings::HideTrafficTitle);
  Bind(gbCT, &TBridgeSettings::SendCT);
  Bind(
      cbOffsetsign,
      [this](const TBridgeSettings& v) {
        // A stored 1 selects "Subtract offset" and 0 selects "Add offset"; any other value leaves
        // no selection and comes back unchanged unless the operator picks an item.
        cbOffsetsign->setCurrentIndex(v.OffsetSign == 1 ? 1 : v.OffsetSign == 0 ? 0 : -1);
      },
      [this](TBridgeSettings& v) { v.OffsetSign = cbOffsetsign->currentIndex(); });
  // Binds built from show and take functions do not connect Touch themselves, so each one connects
  // it here.
  connect(cbOffsetsign, &QComboBox::currentIndexChanged, this, [this] { Touch(cbOffsetsign); });
  Bind(
      seOffset, [this](const TBridgeSettings& v) { ShowNumber(seOffset, v.OffsetValue); },
      [this](TBridgeSettings& v) { v.OffsetValue = static_cast<float>(seOffset->value()); });
  connect(seOffset, &QDoubleSpinBox::valueChanged, this, [this] { Touch(seOffset); });
  Bind(cbCapitalize, &TBridgeSettings::SendUpperCase);
  Bind(cbShowLog, &TBridgeSettings::ShowLog);
  Bind(cbCenterPSN, &TBridgeSettings::CenterPSN);
  Bind(cbScheduler, &TBridgeSettings::UseScheduler);
  Bind(
      cbRtDuration, [this](const TBridgeSettings& v) { setJobTime(v.MaxJobTime); },
      [this](TBridgeSettings& v) { v.MaxJobTime = cbRtDuration->currentData().toInt(); });
  connect(cbRtDuration, &QComboBox::currentIndexChanged, this, [this] { Touch(cbRtDuration); });
  Bind(cbCopyRdsFile, &TBridgeSettings::CopyRdsFile);
  Bind(edId, &TBridgeSettings::MyId);
  Bind(cbSaveLog, &TBridgeSettings::SaveLog);
  Bind(cbUnidirectional, &TBridgeSettings::Unidirectional_Link);

  // The serial port number is both the setting and the port's number.
  Bind(seSerialPort, &TBridgeSettings::CommPort);
  // The items are the setting's values.
  Bind(
      rgCommMode, [this](const TBridgeSettings& v) { rgCommMode->SetItemIndex(v.CommInterface); },
      [this](TBridgeSettings& v) { v.CommInterface = rgCommMode->ItemIndex(); });
  connect(rgCommMode, &TRadioGroup::itemIndexChanged, this, [this] { Touch(rgCommMode); });
  Bind(edIp, &TBridgeSettings::IpCommAddress);
  Bind(seIpPort, &TBridgeSettings::IpCommPort);

  // Connected besides Touch, so every change of mode also shows the matching connection rows.
  connect(rgCommMode, &TRadioGroup::itemIndexChanged, this, [this] { rgCommModeClick(); });
  connect(btTestConn, &QPushButton::clicked, this, [this] { btTestConnClick(); });
  // The lamp follows the port, whoever opens or closes it; the port's owner keeps its own hook.
  connect(&connection_, &TMycomm::stateChanged, this,
          [this](int oldState, int newState) { onSocketChange(&connection_, oldState, newState); });
  // Either port spin box reopens the serial port with the port number Values gives, then sets the
  // lamp from the result.
  connect(seSerialPort, &QSpinBox::valueChanged, this, [this] { seSerialPortChange(); });
  connect(seIpPort, &QSpinBox::valueChanged, this, [this] { seSerialPortChange(); });
  connect(cbUnidirectional, &QCheckBox::toggled, this, [this] { cbUnidirectionalClick(); });
  // A group box re-enables its contents when ticked: the rules on top of that follow.
  connect(gbTA, &QGroupBox::toggled, this, [this] { UpdateEnabling(); });
  connect(gbPsn, &QGroupBox::toggled, this, [this] { UpdateEnabling(); });
}

void TfrmConfig::CreateRawTextPage() {
  edRawSeparators = Edit("edRawSeparators", 10);
  seTitleItem = Spin("seTitleItem", 0, 100);
  seArtistItem = Spin("seArtistItem", 0, 100);
  edTitleID = Edit("edTitleID", 10);
  edArtistID = Edit("edArtistID", 10);
  cbMustArtistAndTitle = Check("cbMustArtistAndTitle", "Ignore if artist or title are null");
  Memo1 = Named(new QPlainTextEdit, "Memo1");
  advMemo1 = Named(new QPlainTextEdit, "advMemo1");
  // The output of the parse preview; the operator does not edit it.
  advMemo1->setReadOnly(true);
  advMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edTitle = Edit("edTitle");
  edArtist = Edit("edArtist");
  // Filled by the preview from the raw text file, not typed in.
  edTitle->setReadOnly(true);
  edArtist->setReadOnly(true);
  AdvGlowButton3 = Named(new QPushButton("Test"), "AdvGlowButton3");

  auto* fields = new QFormLayout;
  fields->addRow("Separators", edRawSeparators);
  fields->addRow("Title item", seTitleItem);
  fields->addRow("Arist item", seArtistItem);
  fields->addRow("Title ID", edTitleID);
  fields->addRow("Artist ID", edArtistID);
  fields->addRow(cbMustArtistAndTitle);
  fields->addRow("Title", edTitle);
  fields->addRow("Artist", edArtist);
  fields->addRow(AdvGlowButton3);
  auto* memos = new QVBoxLayout;
  memos->addWidget(new QLabel("Raw text input"));
  memos->addWidget(Memo1);
  memos->addWidget(new QLabel("Parsed strings"));
  memos->addWidget(advMemo1);
  auto* page = new QHBoxLayout(AdvOfficePager12);
  page->addLayout(fields);
  page->addLayout(memos);

  Bind(edRawSeparators, &TBridgeSettings::RawTextSeparator);
  Bind(seTitleItem, &TBridgeSettings::RawTitleItem);
  Bind(seArtistItem, &TBridgeSettings::RawArtistItem);
  Bind(edTitleID, &TBridgeSettings::RawTitleIDString);
  Bind(edArtistID, &TBridgeSettings::RawArtistIDString);
  Bind(cbMustArtistAndTitle, &TBridgeSettings::RawMustArtistAndTitle);
  // Either identifier decides whether the field-count controls are enabled.
  connect(edArtistID, &QLineEdit::textChanged, this, [this] { edArtistIDChange(); });
  connect(edTitleID, &QLineEdit::textChanged, this, [this] { edArtistIDChange(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
}

void TfrmConfig::CreateUecpPage() {
  // Limited to 64 characters, the most a UECP RadioText frame takes.
  edUECP_IdleString = Edit("edUECP_IdleString", 64);
  edUECP_IdleString->setToolTip("Radiotext when no RT+ is on air");
  cbUseUECP = Check("cbUseUECP", "Use UECP");
  cbNativeProtocol = Check("cbNativeProtocol", "Use native protocol");
  auto* page = new QFormLayout(pgUecpConfig);
  page->addRow("DEFAULT RADIOTEXT", edUECP_IdleString);
  page->addRow(cbUseUECP);
  page->addRow(cbNativeProtocol);
  Bind(edUECP_IdleString, &TBridgeSettings::RtextIdleString);
  Bind(cbUseUECP, &TBridgeSettings::Use_UECP_protocol);
  Bind(cbNativeProtocol, &TBridgeSettings::Use_Native_protocol);
}

// Only records the pair; the caller connects the control's change signal to Touch.
void TfrmConfig::Bind(QWidget* control, std::function<void(const TBridgeSettings&)> show,
                      std::function<void(TBridgeSettings&)> take) {
  bindings_.push_back({control, std::move(show), std::move(take)});
}

void TfrmConfig::Bind(QCheckBox* box, bool TBridgeSettings::*field) {
  Bind(
      box, [box, field](const TBridgeSettings& v) { box->setChecked(v.*field); },
      [box, field](TBridgeSettings& v) { v.*field = box->isChecked(); });
  connect(box, &QCheckBox::toggled, this, [this, box] { Touch(box); });
}

void TfrmConfig::Bind(QGroupBox* box, bool TBridgeSettings::*field) {
  Bind(
      box, [box, field](const TBridgeSettings& v) { box->setChecked(v.*field); },
      [box, field](TBridgeSettings& v) { v.*field = box->isChecked(); });
  connect(box, &QGroupBox::toggled, this, [this, box] { Touch(box); });
}

// ShowNumber may widen the box's range to show an out-of-range stored value.
void TfrmConfig::Bind(QSpinBox* box, int TBridgeSettings::*field) {
  Bind(
      box, [this, box, field](const TBridgeSettings& v) { ShowNumber(box, v.*field); },
      [box, field](TBridgeSettings& v) { v.*field = box->value(); });
  connect(box, &QSpinBox::valueChanged, this, [this, box] { Touch(box); });
}

// ShowText may raise the edit's length limit to show a longer stored text.
void TfrmConfig::Bind(QLineEdit* edit, QString TBridgeSettings::*field) {
  Bind(
      edit, [this, edit, field](const TBridgeSettings& v) { ShowText(edit, v.*field); },
      [edit, field](TBridgeSettings& v) { v.*field = edit->text(); });
  connect(edit, &QLineEdit::textChanged, this, [this, edit] { Touch(edit); });
}

// The setting holds Windows-1252 bytes: it is decoded to show it and encoded again when taken.
void TfrmConfig::Bind(QLineEdit* edit, QByteArray TBridgeSettings::*field) {
  Bind(
      edit, [this, edit, field](const TBridgeSettings& v) { ShowText(edit, win1252::Decode(v.*field)); },
      [edit, field](TBridgeSettings& v) { v.*field = win1252::Encode(edit->text()); });
  connect(edit, &QLineEdit::textChanged, this, [this, edit] { Touch(edit); });
}

// The steps run in order: restore the limits widened by the last filling, show every binding with
// signals blocked so that no show counts as a touch, forget the touches, then bring the visibility
// and enabling rules up to date.
void TfrmConfig::Fill(const TWordFilterList& filter, const TBridgeSettings& settings) {
  AdvOfficePage1->Fill(filter);
  filled_ = settings;
  // Each filling starts from the controls' own limits.
  for (auto it = widened_.cbegin(); it != widened_.cend(); ++it) {
    // Blocked so that restoring limits does not fire a change signal and touch the control.
    const QSignalBlocker block(it.key());
    it.value()();
  }
  widened_.clear();
  for (const Binding& b : bindings_) {
    const QSignalBlocker block(b.control);
    b.show(settings);
  }
  // The shows could not touch anything; this clears the touches left from earlier use of the
  // dialog.
  touched_.clear();
  rgCommModeClick();
  cbUnidirectionalClick();
  edArtistIDChange();
  UpdateEnabling();
}

// Starts from the filled record, so untouched controls, hidden ones included, give back the stored
// values even when what they show differs.
TBridgeSettings TfrmConfig::Values() const {
  TBridgeSettings v = filled_;
  for (const Binding& b : bindings_)
    if (touched_.contains(b.control)) b.take(v);
  return v;
}

TWordFilterList TfrmConfig::WordFilterRows() const {
  return AdvOfficePage1->Rows();
}

void TfrmConfig::SetUecpPageVisible(bool visible) {
  AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(pgUecpConfig), visible);
}

// Opens on the first tab and sets the lamp from the port. For a raw text feed, it also runs the
// parse preview.
void TfrmConfig::showEvent(QShowEvent* event) {
  AdvOfficePager1->setCurrentIndex(0);
  SetLamp(connection_.Active());
  UpdateEnabling();
  if (filled_.FileType == ftRawText) AdvGlowButton3Click();
  QDialog::showEvent(event);
}

// For example, a stored 5400 that no item stands for adds an item at index kRtDurationItemCount,
// labelled by RtDurationText, and selects it. That item is removed when the operator picks another
// item or at the next Fill.
void TfrmConfig::setJobTime(int seconds) {
  if (const int item = RtDurationItem(seconds); item >= 0) {
    cbRtDuration->setCurrentIndex(item);
    return;
  }
  // A time no item stands for gets an item of its own while it is in force.
  cbRtDuration->addItem(RtDurationText(seconds), seconds);
  cbRtDuration->setCurrentIndex(cbRtDuration->count() - 1);
  ShowWidened(cbRtDuration, [this] { cbRtDuration->removeItem(kRtDurationItemCount); });
}

// For example, a stored 500 in a 2..120 box widens the range to 2..500 until the box is touched or
// filled again.
void TfrmConfig::ShowNumber(QSpinBox* box, int value) {
  const int min = box->minimum();
  const int max = box->maximum();
  if (value < min || value > max) {
    box->setRange(qMin(min, value), qMax(max, value));
    // A number typed digit by digit passes values of the wide range: only the whole one counts.
    box->setKeyboardTracking(false);
    ShowWidened(box, [box, min, max] {
      box->setRange(min, max);
      box->setKeyboardTracking(true);
    });
  }
  box->setValue(value);
}

void TfrmConfig::ShowNumber(QDoubleSpinBox* box, float value) {
  const double min = box->minimum();
  const double max = box->maximum();
  const int decimals = box->decimals();
  // The fewest decimals that give back the value as the setting holds it, in single precision.
  constexpr int kMostDecimals = 6;
  int needed = decimals;
  while (needed < kMostDecimals && QString::number(value, 'f', needed).toFloat() != value) ++needed;
  if (value < min || value > max || needed > decimals) {
    box->setDecimals(needed);
    box->setRange(qMin(min, static_cast<double>(value)), qMax(max, static_cast<double>(value)));
    ShowWidened(box, [box, min, max, decimals] {
      box->setDecimals(decimals);
      box->setRange(min, max);
    });
  }
  box->setValue(value);
}

// For example, a 25-character ID in the 20-character edID raises its limit to 25 for as long as
// the widening lasts.
void TfrmConfig::ShowText(QLineEdit* edit, const QString& text) {
  const int own = edit->maxLength();
  if (text.size() > own) {
    edit->setMaxLength(static_cast<int>(text.size()));
    ShowWidened(edit, [edit, own] { edit->setMaxLength(own); });
  }
  edit->setText(text);
}

void TfrmConfig::ShowWidened(QWidget* control, std::function<void()> ownLimits) {
  widened_.insert(control, std::move(ownLimits));
}

// The control counts as touched before its limits return. For example, a shown 500 stepped up in a
// 2..120 box is clamped to 120 when the range returns, and Values takes 120.
void TfrmConfig::Touch(QWidget* control) {
  touched_.insert(control);
  if (const std::function<void()> ownLimits = widened_.take(control)) {
    const QSignalBlocker block(control);
    ownLimits();
  }
}

// Item 0 is serial and shows only the serial port row; items 1 and 2, TCP/IP and UDP, show the
// address and IP port rows.
void TfrmConfig::rgCommModeClick() {
  const int item = rgCommMode->ItemIndex();
  connectionRows_->setRowVisible(seSerialPort, item == 0);
  connectionRows_->setRowVisible(edIp, item == 1 || item == 2);
  connectionRows_->setRowVisible(seIpPort, item == 1 || item == 2);
}

// The connection is built from the filled settings with the operator's changes applied, even if
// they are not yet accepted.
void TfrmConfig::btTestConnClick() {
  ApplyConnection(connection_, ConnectionOf(Values()));
}

void TfrmConfig::seSerialPortChange() {
  // With the connection on IP, the serial port is left alone and the lamp is unchanged.
  if (connection_.CommOnIp()) return;
  SetLamp(setPort_(Values().CommPort));
}

// Only the connected state lights the lamp green; every other state lights it red.
void TfrmConfig::onSocketChange(QObject* /*sender*/, int /*oldState*/, int newState) {
  SetLamp(newState == commstate::kConnected);
}

void TfrmConfig::cbUnidirectionalClick() {
  UpdateEnabling();
}

void TfrmConfig::edArtistIDChange() {
  UpdateEnabling();
}

void TfrmConfig::UpdateEnabling() {
  // Sync start waits for the encoder's pulse, which a one-way link never brings.
  cbSyncstart->setEnabled(gbPsn->isChecked() && !cbUnidirectional->isChecked());
  // The Xautomation FM layout carries its TA commands itself.
  edTATrigger->setEnabled(gbTA->isChecked() && filled_.FileType != ftXautomationFm);
  // Fields are counted only when no line is found by its identifier.
  const bool byFields = edArtistID->text().isEmpty() && edTitleID->text().isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{seArtistItem, seTitleItem, edRawSeparators})
    w->setEnabled(byFields);
}

// The file comes from the filled settings, not from the dialog. A file that is missing or cannot
// be opened leaves the preview cleared and the title and artist unchanged.
void TfrmConfig::AdvGlowButton3Click() {
  advMemo1->clear();
  QFile file(filled_.FilePath + filled_.FileName);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
  const QStringList lines = RawTextFileLines(file.readAll());
  Memo1->setPlainText(lines.join(u'\n'));
  QStringList strings;
  QString artist = edArtist->text();
  QString title = edTitle->text();
  // Parsed with the dialog's current raw text options, so unsaved edits show their effect. Artist
  // and title go in and come back as the preview leaves them.
  PreviewRawTextFeed(lines, RawOptionsOf(Values()), artist, title, &strings);
  for (int i = 0; i < strings.size(); ++i) advMemo1->appendPlainText(QString::number(i) + ": " + strings[i]);
  edArtist->setText(artist);
  edTitle->setText(title);
}

void TfrmConfig::AdvGlowButton1Click() {
  // The rows are saved into the program folder, and SaveRows' result is kept in
  // wordFilterNotSaved_.
  wordFilterNotSaved_ = AdvOfficePage1->SaveRows(ProgramDir());
}

void TfrmConfig::SetLamp(bool connected) {
  SetLampColor(SStatus, connected ? kLampGreen : kLampRed);
}
