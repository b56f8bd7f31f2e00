// The configuration window on the running main window, offscreen, against the simulated encoder:
// every control against its key of tressik.ini, stored values beyond the controls' limits kept
// through OK, the connection moved by "Connect" or the serial port number and put back by Cancel,
// the word filter page, the raw-text preview, and failed saves.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "device_comm/IPSerComm.h"
#include "platform/IniFile.h"
#include "rds_bridge/core/ConfigValues.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/window/ConfigWindow.h"
#include "rds_bridge/window/WordFilterPage.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"
#include "widgets/RadioGroup.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

// What a control shows, whatever its kind.
QVariant Shown(QWidget* w) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->isChecked();
  if (auto* s = qobject_cast<QSpinBox*>(w)) return s->value();
  if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) return d->value();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
  return {};
}

// The operator puts a value into a control.
void Enter(QWidget* w, const QVariant& v) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->setChecked(v.toBool());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->setChecked(v.toBool());
  if (auto* s = qobject_cast<QSpinBox*>(w)) return s->setValue(v.toInt());
  if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) return d->setValue(v.toDouble());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->setText(v.toString());
  if (auto* b = qobject_cast<QComboBox*>(w)) return b->setCurrentIndex(b->findText(v.toString()));
  ADD_FAILURE() << "no way to enter a value into " << qPrintable(w->objectName());
}

class ConfigWindow : public BridgeWindowFixture {
 protected:
  void Start(const QByteArray& extra = {}) {
    ASSERT_NO_FATAL_FAILURE(WriteEncoderSettings(extra));
    ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
  }
  // Tools > "Configuration": `inside` acts on the shown window, then `button` closes it.
  void RunConfig(const std::function<void(TfrmConfig&)>& inside, const char* button) {
    bool wasModal = false;
    QTimer::singleShot(0, form_.get(), [&] {
      TfrmConfig* dialog = form_->frmConfig;
      wasModal = QApplication::activeModalWidget() == dialog && dialog->windowTitle() == "Setup";
      EXPECT_TRUE(form_->ConfigurationVisible());
      inside(*dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    });
    form_->Configuration1->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(form_->ConfigurationVisible());
  }
  void Ok(const std::function<void(TfrmConfig&)>& inside) { RunConfig(inside, "AdvGlowButton1"); }
  void Cancel(const std::function<void(TfrmConfig&)>& inside) { RunConfig(inside, "AdvGlowButton2"); }

  QByteArray Saved(const char* section, const char* key) const {
    return IniFile(Ini()).ReadBytes(section, key, "<missing>");
  }
};

template <typename T>
T* Find(TfrmConfig& d, const char* name) {
  T* w = d.findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

struct KeyCase {
  const char* control;
  const char* section;
  const char* key;
  QByteArray stored;  // in tressik.ini before
  QVariant shown;     // what the control shows
  QVariant entered;   // what the operator puts in
  QByteArray saved;   // in tressik.ini after OK
};

const KeyCase kKeys[] = {
    {"gbRTplus", "General", "EnableRT", "1", true, false, "0"},
    {"edPrefix", "General", "Prefix",
     "On\xFF"
     "air:\xFF",
     "On air: ", "Radio \xC3\xA9: ", "Radio\xFF\xE9:\xFF"},
    {"edSeparator", "General", "Separator", "\xFF/\xFF", " / ", "-", "-"},
    {"gbPsn", "DynPSN", "SendRtToPSN", "0", false, true, "1"},
    {"seScrollSpeed", "DynPSN", "ScrollSpeed", "3", 3, 7, "7"},
    {"seWordSpeed", "DynPSN", "WordSpeed", "4", 4, 9, "9"},
    {"seRepDelay", "DynPSN", "RepetitionDelay", "30", 30, 600, "600"},
    {"seBlankDuration", "DynPSN", "BlankDuration", "2", 2, 0, "0"},
    {"cbRestartPsn", "DynPSN", "ResetPSIdx", "1", true, false, "0"},
    {"edPSNSeparator", "DynPSN", "PSNSeparator", "*", "*", " ~ ", "\xFF~\xFF"},
    {"cbSyncstart", "DynPSN", "SyncStart", "0", false, true, "1"},
    {"cbCenterPSN", "DynPSN", "CenterPSN", "1", true, false, "0"},
    {"gbTA", "General", "EnableTA", "0", false, true, "1"},
    {"seMaxTaDuration", "General", "TAMaxDuration", "300", 300, 90, "90"},
    {"edTATrigger", "General", "TaTrigger", "TRAFFIC", "TRAFFIC", "Verkehr", "Verkehr"},
    {"cbHideTrafficTitle", "General", "HideTrafficTitle", "0", false, true, "1"},
    {"gbCT", "ClockTime", "SendCT", "0", false, true, "1"},
    {"cbOffsetsign", "ClockTime", "OffsetSign", "1", "Subtract offset", "Add offset", "0"},
    {"seOffset", "ClockTime", "OffsetValue", "2.5", 2.5, 5.5, "5.5"},
    {"cbCapitalize", "General", "SendUpperCase", "0", false, true, "1"},
    {"cbShowLog", "General", "ShowLog", "1", true, false, "0"},
    {"seSerialPort", "General", "CommPort", "3", 3, 12, "12"},
    {"cbScheduler", "General", "UseScheduler", "0", false, true, "1"},
    {"cbRtDuration", "General", "MaxJobTime", "120", "2", "30", "1800"},
    {"cbCopyRdsFile", "General", "CopyRdsFile", "1", true, false, "0"},
    {"edId", "General", "MyId", "Radio Uno", "Radio Uno", "Radio Due", "Radio Due"},
    {"cbSaveLog", "General", "SaveLog", "0", false, true, "1"},
    {"edRawSeparators", "General", "RawTextSeparator", ";", ";", "|/", "|/"},
    {"seTitleItem", "General", "RawTitleItem", "0", 0, 2, "2"},
    {"seArtistItem", "General", "RawArtistItem", "1", 1, 3, "3"},
    {"edTitleID", "General", "RawTitleIDString", "T:", "T:", "TIT=", "TIT="},
    {"edArtistID", "General", "RawArtistIDString", "A:", "A:", "ART\xC3\xA9", "ART\xE9"},
    {"cbMustArtistAndTitle", "General", "RawMustArtistAndTitle", "0", false, true, "1"},
    {"cbEnabledWordFilter", "General", "UseFilter", "0", false, true, "1"},
    {"edUECP_IdleString", "UECP_relay", "RtextIdleString", "Radio\xFFUno", "Radio Uno", "Music only",
     "Music\xFFonly"},
    {"cbUseUECP", "UECP_relay", "Use_UECP_protocol", "0", false, true, "1"},
    {"cbNativeProtocol", "UECP_relay", "Use_Native_protocol", "1", true, false, "0"},
};

// The keys of one section of the table, as lines of tressik.ini.
QByteArray StoredLines(const char* section) {
  QByteArray lines;
  for (const KeyCase& k : kKeys)
    if (qstrcmp(k.section, section) == 0) lines += QByteArray(k.key) + "=" + k.stored + "\r\n";
  return lines;
}

}  // namespace

TEST(ConfigValues, RtDurationItemsStandForTheirExactTimes) {
  const std::pair<int, int> cases[] = {{-1, 0},  {60, 1},  {600, 6}, {7200, 10}, {0, -1},
                                       {45, -1}, {90, -1}, {-5, -1}, {7260, -1}};
  for (auto [seconds, item] : cases) EXPECT_EQ(RtDurationItem(seconds), item) << seconds;
  EXPECT_EQ(RtDurationSeconds(0), -1);
  EXPECT_EQ(RtDurationSeconds(9), 5400);
  // A time the list has no item for, as its own item shows it.
  EXPECT_EQ(RtDurationText(90), "90 s");
  EXPECT_EQ(RtDurationText(0), "0 s");
}

TEST_F(ConfigWindow, EveryControlShowsItsKeyAndOkSavesWhatTheOperatorEntered) {
  ASSERT_NO_FATAL_FAILURE(Start(StoredLines("General") + "[UECP_relay]\r\nPage_Visible=1\r\n" +
                                StoredLines("UECP_relay") + "[ClockTime]\r\n" + StoredLines("ClockTime") +
                                "[DynPSN]\r\n" + StoredLines("DynPSN")));
  ASSERT_TRUE(WaitConnected());
  Ok([](TfrmConfig& d) {
    EXPECT_TRUE(d.AdvOfficePager1->isTabVisible(3));
    EXPECT_EQ(d.AdvOfficePager1->currentIndex(), 0);
    EXPECT_EQ(d.SStatus->Color(), 0x00FF00u);
    for (const KeyCase& k : kKeys) {
      QWidget* w = Find<QWidget>(d, k.control);
      if (!w) continue;
      EXPECT_EQ(Shown(w), k.shown) << k.control;
      Enter(w, k.entered);
    }
  });
  for (const KeyCase& k : kKeys) EXPECT_EQ(Saved(k.section, k.key), k.saved) << k.key;
  EXPECT_EQ(form_->Settings.RtextIdleString, "Music only");
  // The lamps and the log follow at once; the connection stayed where it was.
  EXPECT_EQ(form_->ldRTplus->Color(), lampcolor::kOff);
  EXPECT_EQ(form_->ldCT->Color(), lampcolor::kGreen);
  EXPECT_FALSE(form_->Memo2->isVisible());
  EXPECT_TRUE(form_->Vacomm1->CommOnIp());
  EXPECT_EQ(Saved("General", "CommInterface"), "1");
  EXPECT_EQ(form_->IPresetTime, 5);
}

// Stored values beyond a control's own limits stay as stored unless the operator changes that
// control.
TEST_F(ConfigWindow, ValuesBeyondTheControlsLimitsAreKeptThroughOk) {
  ASSERT_NO_FATAL_FAILURE(
      Start("MaxJobTime=90\r\nCommPort=300\r\nTAMaxDuration=5\r\nMyId=Radio Uno Stereo Nord Est\r\n"
            "RawTextSeparator=;,.:|/-_+*#\r\nRawTitleIDString=TITLE_ID_LONG\r\nSuffix=\xFF]\r\n"
            "[ClockTime]\r\nOffsetSign=-1\r\nOffsetValue=1.25\r\n"
            "[DynPSN]\r\nScrollSpeed=1\r\nBlankDuration=30\r\nPSNPrefix=<\r\nPSNSuffix=>\r\n"
            "[Connection]\r\nUnidirectional_Link=0\r\n[UECP_relay]\r\nUse_UECP_protocol=1\r\n"));
  const std::pair<const char*, const char*> keys[] = {
      {"General", "MaxJobTime"},       {"General", "CommPort"},
      {"General", "TAMaxDuration"},    {"General", "MyId"},
      {"General", "RawTextSeparator"}, {"General", "RawTitleIDString"},
      {"General", "Suffix"},           {"ClockTime", "OffsetSign"},
      {"ClockTime", "OffsetValue"},    {"DynPSN", "ScrollSpeed"},
      {"DynPSN", "BlankDuration"},     {"DynPSN", "PSNPrefix"},
      {"DynPSN", "PSNSuffix"},         {"Connection", "Unidirectional_Link"}};
  auto values = [&] {
    QList<QByteArray> v;
    for (auto [section, key] : keys) v.append(Saved(section, key));
    return v;
  };
  const QList<QByteArray> stored = values();
  // The window shows what is in force.
  Ok([](TfrmConfig& d) {
    EXPECT_FALSE(d.AdvOfficePager1->isTabVisible(3));
    EXPECT_EQ(d.cbRtDuration->currentText(), "90 s");
    EXPECT_EQ(d.seSerialPort->value(), 300);
    EXPECT_EQ(d.seMaxTaDuration->value(), 5);
    EXPECT_EQ(d.cbOffsetsign->currentIndex(), -1);
    EXPECT_EQ(d.seOffset->text(), "1.25");
    EXPECT_EQ(d.seScrollSpeed->value(), 1);
    EXPECT_EQ(d.seBlankDuration->value(), 30);
    EXPECT_EQ(d.edId->text(), "Radio Uno Stereo Nord Est");
    EXPECT_EQ(d.edRawSeparators->text(), ";,.:|/-_+*#");
    EXPECT_EQ(d.edTitleID->text(), "TITLE_ID_LONG");
  });
  EXPECT_EQ(values(), stored);
  EXPECT_EQ(form_->Settings.MaxJobTime, 90);
  EXPECT_FLOAT_EQ(form_->Settings.OffsetValue, 1.25f);
  // Without its page UECP stays off whatever the file says.
  EXPECT_EQ(Saved("UECP_relay", "Use_UECP_protocol"), "0");

  // A control the operator changes gives its own value; the others still keep theirs.
  Ok([](TfrmConfig& d) {
    EXPECT_EQ(d.cbRtDuration->currentText(), "90 s");
    d.cbRtDuration->setCurrentIndex(d.cbRtDuration->findText("5"));
    EXPECT_EQ(d.cbRtDuration->findText("90 s"), -1);
  });
  EXPECT_EQ(Saved("General", "MaxJobTime"), "300");
  QList<QByteArray> expected = stored;
  expected[0] = "300";
  EXPECT_EQ(values(), expected);
}

// Changed by the operator, a control that showed a stored value beyond its limits has them back:
// the value goes within them and only the control's own values can be entered.
TEST_F(ConfigWindow, AChangedControlHasItsOwnLimitsBack) {
  ASSERT_NO_FATAL_FAILURE(
      Start("MaxJobTime=45\r\nCommPort=300\r\nTAMaxDuration=5\r\nEnableTA=1\r\n"
            "MyId=Radio Uno Stereo Nord Est\r\n[ClockTime]\r\nSendCT=1\r\nOffsetValue=9.75\r\n"));
  Ok([](TfrmConfig& d) {
    EXPECT_EQ(d.cbRtDuration->currentText(), "45 s");
    EXPECT_EQ(d.seOffset->text(), "9.75");
    d.seSerialPort->stepDown();
    EXPECT_EQ(d.seSerialPort->value(), 255);
    d.seSerialPort->stepUp();
    EXPECT_EQ(d.seSerialPort->value(), 255);
    d.seMaxTaDuration->stepUp();
    EXPECT_EQ(d.seMaxTaDuration->value(), 10);
    d.seMaxTaDuration->stepDown();
    EXPECT_EQ(d.seMaxTaDuration->value(), 10);
    d.seOffset->stepDown();
    EXPECT_EQ(d.seOffset->text(), "8.0");
    d.edId->end(false);
    QTest::keyClick(d.edId, Qt::Key_Backspace);
    EXPECT_EQ(d.edId->text(), "Radio Uno Stereo Nor");
    QTest::keyClicks(d.edId, "d");
    EXPECT_EQ(d.edId->text(), "Radio Uno Stereo Nor");
  });
  EXPECT_EQ(Saved("General", "CommPort"), "255");
  EXPECT_EQ(Saved("General", "TAMaxDuration"), "10");
  EXPECT_EQ(Saved("ClockTime", "OffsetValue"), "8");
  EXPECT_EQ(Saved("General", "MyId"), "Radio Uno Stereo Nor");
  EXPECT_EQ(Saved("General", "MaxJobTime"), "45");

  // The next opening shows what is stored now, within the limits or not.
  Cancel([](TfrmConfig& d) {
    EXPECT_EQ(d.cbRtDuration->currentText(), "45 s");
    EXPECT_EQ(d.seSerialPort->value(), 255);
    EXPECT_EQ(d.seSerialPort->maximum(), 255);
  });
}

namespace {

// Every text the window takes; all but the word filter's two are settings of tressik.ini.
const char* const kTextEdits[] = {
    "edPrefix",          "edSeparator",  "edSuffix",     "edPSNPrefix",     "edPSNSeparator", "edPSNSuffix",
    "edTATrigger",       "edId",         "edIp",         "edRawSeparators", "edTitleID",      "edArtistID",
    "edUECP_IdleString", "edFilterWord", "edReplaceText"};

void Paste(QLineEdit* e, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}

// The ways a text reaches an edit, at its cursor or in place of its text.
struct TextWay {
  const char* name;
  std::function<void(QLineEdit*, const QString&)> put;
};

const TextWay kTextWays[] = {
    {"typed",
     [](QLineEdit* e, const QString& text) {
       for (QChar c : text) {
         QKeyEvent key(QEvent::KeyPress, c == u'\n' || c == u'\r' ? Qt::Key_unknown : Qt::Key_A,
                       Qt::NoModifier, QString(c));
         QApplication::sendEvent(e, &key);
       }
     }},
    {"typed through an input method",
     [](QLineEdit* e, const QString& text) {
       QInputMethodEvent commit;
       commit.setCommitString(text);
       QApplication::sendEvent(e, &commit);
     }},
    {"pasted", Paste},
    {"set", [](QLineEdit* e, const QString& text) { e->setText(text); }},
    {"set by assistive technology",
     [](QLineEdit* e, const QString& text) {
       QAccessible::queryAccessibleInterface(e)->editableTextInterface()->insertText(0, text);
     }},
};

}  // namespace

// A line break never gets into a text of the window, and so never into a line of tressik.ini:
// the pasted lines below once gave the file a second [General] section.
TEST_F(ConfigWindow, NoTextCarriesALineBreak) {
  // Every group box ticked, so that each edit takes input.
  ASSERT_NO_FATAL_FAILURE(
      Start("EnableRT=1\r\nEnableTA=1\r\n[DynPSN]\r\nSendRtToPSN=1\r\n[UECP_relay]\r\nPage_Visible=1\r\n"));
  const QString hostile = "x\n[General]\nFileType=0\nEnableRT=0\r\n";
  Ok([&](TfrmConfig& d) {
    for (const char* name : kTextEdits) {
      QLineEdit* edit = Find<QLineEdit>(d, name);
      if (!edit) continue;
      for (const TextWay& way : kTextWays) {
        edit->clear();
        way.put(edit, "a\nb\r\nc");
        EXPECT_EQ(edit->text(), "abc") << name << " " << way.name;
      }
      edit->clear();
      Paste(edit, hostile);
    }
  });
  QByteArrayList sections;
  for (const QByteArray& line : ReadFile(Ini()).split('\n'))
    if (line.startsWith('[')) sections.append(line.trimmed());
  EXPECT_EQ(sections.size(), QSet<QByteArray>(sections.begin(), sections.end()).size())
      << sections.join(' ').data();
  EXPECT_EQ(Saved("General", "EnableRT"), "1");
  EXPECT_EQ(Saved("General", "Prefix"), "x[General]FileType=0EnableRT=0");
  EXPECT_EQ(Saved("General", "RawTextSeparator"), "x[General");
  EXPECT_EQ(Saved("UECP_relay", "RtextIdleString"), "x[General]FileType=0EnableRT=0");
}

// Filling runs no handler: the serial port is reopened only when the operator changes its number.
TEST_F(ConfigWindow, SerialPortNumberMovesThePortAtOnceAndCancelPutsItBack) {
  SimEncoder second;
  ASSERT_TRUE(encoder_.Wire().OpenPty(dir_.filePath("comports/COM5")));
  ASSERT_TRUE(second.Wire().OpenPty(dir_.filePath("comports/COM6")));
  ASSERT_TRUE(WriteFile(Ini(), "[General]\r\nCommPort=5\r\n"));
  ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
  ASSERT_TRUE(form_->Vacomm1->Active());
  int stateChanges = 0;
  form_->Vacomm1->OnChangeState = [&](QObject*, int, int) { ++stateChanges; };

  Cancel([&](TfrmConfig& d) {
    EXPECT_EQ(stateChanges, 0) << "filling reopened the port";
    EXPECT_EQ(d.rgCommMode->ItemIndex(), 0);
    EXPECT_TRUE(d.seSerialPort->isVisibleTo(&d));
    EXPECT_FALSE(d.edIp->isVisibleTo(&d));
    EXPECT_EQ(d.SStatus->Color(), 0x00FF00u);
    d.seSerialPort->setValue(6);
    EXPECT_EQ(form_->Vacomm1->PortNum(), 6);
    EXPECT_TRUE(form_->Vacomm1->Active());
    d.seSerialPort->setValue(7);  // no such port
    EXPECT_FALSE(form_->Vacomm1->Active());
    EXPECT_EQ(d.SStatus->Color(), 0x0000FFu);
  });
  EXPECT_EQ(form_->Vacomm1->PortNum(), 5);
  EXPECT_TRUE(form_->Vacomm1->Active());
  EXPECT_EQ(form_->Settings.CommPort, 5);

  Ok([](TfrmConfig& d) { d.seSerialPort->setValue(6); });
  EXPECT_EQ(form_->Vacomm1->PortNum(), 6);
  EXPECT_TRUE(form_->Vacomm1->Active());
  EXPECT_EQ(Saved("General", "CommPort"), "6");
  EXPECT_EQ(Saved("General", "CommInterface"), "0");
}

// "Connect" moves the live port to the window's choice; Cancel puts back what it was.
TEST_F(ConfigWindow, ConnectToUdpThenCancelReturnsToTcp) {
  SimEncoder udp;
  ASSERT_TRUE(udp.Wire().ListenUdp(QHostAddress("127.0.0.2"), 0));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitConnected());
  const int tcpPort = encoder_.Wire().Port();

  Cancel([&](TfrmConfig& d) {
    EXPECT_EQ(d.rgCommMode->ItemIndex(), 1);
    EXPECT_EQ(d.edIp->text(), "127.0.0.1");
    EXPECT_EQ(d.seIpPort->value(), tcpPort);
    QTest::mouseClick(d.rgCommMode->Button(2), Qt::LeftButton);
    d.edIp->setText("127.0.0.2");
    d.seIpPort->setValue(udp.Wire().Port());
    QTest::mouseClick(d.btTestConn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form_->Vacomm1->Active(); }));
    EXPECT_EQ(form_->Vacomm1->SocketProto(), Tproto::protoUDP);
    EXPECT_EQ(d.SStatus->Color(), 0x00FF00u);
    form_->Native->SendBareFrame(nativeframe::kRtPlusStop);
    EXPECT_TRUE(WaitUntil([&] { return udp.Payloads().contains(nativeframe::kRtPlusStop); }));
  });
  EXPECT_EQ(form_->Vacomm1->SocketProto(), Tproto::protoTCP);
  EXPECT_EQ(form_->Vacomm1->SocketAddress(), "127.0.0.1");
  EXPECT_EQ(form_->Vacomm1->SocketPort(), tcpPort);
  EXPECT_TRUE(WaitConnected());
  EXPECT_EQ(form_->IPresetTime, 5);
}

// The protocol alone changes: the same address and port number, now over UDP.
TEST_F(ConfigWindow, OkMovesThePortToUdpAndSavesIt) {
  ASSERT_TRUE(encoder_.Wire().ListenTcp(QHostAddress("127.0.0.2")));
  const QByteArray port = QByteArray::number(encoder_.Wire().Port());
  SimEncoder udp;
  ASSERT_TRUE(udp.Wire().ListenUdp(QHostAddress("127.0.0.2"), encoder_.Wire().Port()));
  ASSERT_TRUE(WriteFile(
      Ini(), "[General]\r\nCommInterface=1\r\nIpCommAddress=127.0.0.2\r\nIpCommPort=" + port + "\r\n"));
  ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
  ASSERT_TRUE(WaitConnected());
  Ok([&](TfrmConfig& d) { QTest::mouseClick(d.rgCommMode->Button(2), Qt::LeftButton); });
  EXPECT_EQ(Saved("General", "CommInterface"), "2");
  EXPECT_EQ(Saved("General", "IpCommAddress"), "127.0.0.2");
  EXPECT_EQ(Saved("General", "IpCommPort"), port);
  EXPECT_EQ(form_->Vacomm1->SocketProto(), Tproto::protoUDP);
  ASSERT_TRUE(WaitUntil([&] { return form_->Vacomm1->Active(); }));
  form_->Native->SendBareFrame(nativeframe::kRtPlusStop);
  EXPECT_TRUE(WaitUntil([&] { return udp.Payloads().contains(nativeframe::kRtPlusStop); }));
}

// While the window is open the main timer leaves a lost connection alone; after it closes it
// waits 5 s.
TEST_F(ConfigWindow, NoReconnectWhileOpenAndFiveSecondsAfter) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitConnected());
  encoder_.Wire().Disconnect();
  ASSERT_TRUE(WaitUntil([this] { return !form_->Vacomm1->Active(); }));
  Cancel([&](TfrmConfig& d) {
    EXPECT_EQ(d.SStatus->Color(), 0x0000FFu);
    Seconds(3);
    Spin(100);
    EXPECT_FALSE(encoder_.Wire().HasClient());
  });
  Seconds(4);
  Spin(100);
  EXPECT_FALSE(encoder_.Wire().HasClient());
  Seconds(1);
  EXPECT_TRUE(WaitConnected());
}

// The window listens to the port beside its owner: a drop while it is open turns its lamp red and
// reaches the owner's hook too, which is still in place once the window has closed.
TEST_F(ConfigWindow, TheLampFollowsADropWhileOpenBesideTheOwnersHook) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitConnected());
  QList<int> told;
  form_->Vacomm1->OnChangeState = [&](QObject*, int, int to) { told.append(to); };
  Cancel([&](TfrmConfig& d) {
    EXPECT_EQ(d.SStatus->Color(), 0x00FF00u);
    encoder_.Wire().Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return d.SStatus->Color() == 0x0000FFu; }));
  });
  EXPECT_EQ(told, QList<int>{commstate::kClosed});
  EXPECT_TRUE(form_->Vacomm1->OnChangeState);
  form_->Vacomm1->OnChangeState = nullptr;
}

TEST_F(ConfigWindow, SwitchingPsnOffStopsTheDynamicPsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start("[DynPSN]\r\nSendRtToPSN=1\r\n"));
  ASSERT_TRUE(WaitConnected());
  Ok([](TfrmConfig& d) { d.gbPsn->setChecked(false); });
  EXPECT_TRUE(WaitUntil([this] { return encoder_.Payloads().contains(nativeframe::kPsStop); }));
  EXPECT_FALSE(form_->Settings.SendRtToPSN);
}

// The word filter page: rows added, refused and taken back on OK only, the file line it writes.
TEST_F(ConfigWindow, WordFilterRowsReachTheFileAndTheLiveFilterOnOkOnly) {
  ASSERT_TRUE(WriteFile(dir_.filePath("word_filter.txt"), "news\xFFWhole Word\xFF\r\n"));
  ASSERT_NO_FATAL_FAILURE(Start());
  QStringList told;
  form_->frmConfig->AdvOfficePage1->Inform = [&](const QString& t) { told.append(t); };
  auto add = [](TfrmConfig& d, const QString& word, int mode, const QString& replacement) {
    d.AdvOfficePage1->edFilterWord->setText(word);
    d.AdvOfficePage1->ComboBox1->setCurrentIndex(mode);
    d.AdvOfficePage1->edReplaceText->setText(replacement);
    QTest::mouseClick(d.AdvOfficePage1->Button1, Qt::LeftButton);
  };

  Cancel([&](TfrmConfig& d) { add(d, "live", 0, ""); });
  EXPECT_EQ(form_->list_wordfilter.size(), 1);
  EXPECT_EQ(ReadFile(dir_.filePath("word_filter.txt")), "news\xFFWhole Word\xFF\r\n");

  Ok([&](TfrmConfig& d) {
    EXPECT_EQ(d.AdvOfficePage1->lvFilter->topLevelItemCount(), 1) << "Cancel's row came back";
    add(d, "feat.", 2, "ft");
    add(d,
        QString::fromUtf8("\xC3\xBF"
                          "es"),
        0, "");                                       // the separator in the word
    add(d, "and", 2, QString::fromUtf8("\xC3\xBF"));  // in a kept replacement
    add(d, "Bad", 1, QString::fromUtf8("\xC3\xBF"));  // a replacement dropped anyway
    d.AdvOfficePage1->cbEnabledWordFilter->setChecked(true);
  });
  EXPECT_EQ(told, QStringList(2, kFieldSeparatorRefused));
  EXPECT_EQ(ReadFile(dir_.filePath("word_filter.txt")),
            "news\xFFWhole Word\xFF\r\nfeat.\xFFReplace with\xFF"
            "ft\r\nBad\xFF"
            "Any Occurrence\xFF\r\n");
  ASSERT_EQ(form_->list_wordfilter.size(), 3);
  QString title = "Song feat. X";
  EXPECT_FALSE(IsFiltered(form_->list_wordfilter, form_->Settings.UseFilter, title));
  EXPECT_EQ(title, "Song ft X");
  EXPECT_TRUE(IsFiltered(form_->list_wordfilter, form_->Settings.UseFilter, title = "Too bad"));
}

// Saves that fail are logged, and the rest of OK still happens.
TEST_F(ConfigWindow, FailedSavesAreLoggedAndOkGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(QDir(dir_.path()).mkdir("word_filter.txt"));
  ASSERT_TRUE(QFile::remove(Ini()));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("tressik.ini"));
  Ok([](TfrmConfig& d) {
    d.gbCT->setChecked(true);
    d.cbShowLog->setChecked(false);
  });
  const QString log = Log().join('\n');
  EXPECT_TRUE(log.contains("Unable to write to " + dir_.filePath("word_filter.txt") +
                           ": Filename refers to a directory"))
      << qPrintable(log);
  EXPECT_TRUE(log.contains("Unable to write to " + Ini() +
                           ": the file could not be read (file to open is a directory)"))
      << qPrintable(log);
  EXPECT_EQ(form_->ldCT->Color(), lampcolor::kGreen);
  EXPECT_FALSE(form_->Memo2->isVisible());
  EXPECT_EQ(form_->IPresetTime, 5);
}

// The raw-text page: its preview at opening on a raw-text feed, with the window's own values.
TEST_F(ConfigWindow, RawTextPreviewUsesTheWindowsValues) {
  ASSERT_TRUE(WriteFile(dir_.filePath("np.txt"), "Anna Blue;Summer Rain\r\n"));
  ASSERT_NO_FATAL_FAILURE(Start("FileType=2\r\nFilePath=" + dir_.path().toUtf8() +
                                "/\r\nFileName=np.txt\r\nRawArtistItem=0\r\nRawTitleItem=1\r\n"));
  Cancel([&](TfrmConfig& d) {
    EXPECT_EQ(d.Memo1->toPlainText(), "Anna Blue;Summer Rain");
    EXPECT_EQ(d.advMemo1->toPlainText(), "0: Anna Blue\n1: Summer Rain");
    EXPECT_EQ(d.edArtist->text(), "Anna Blue");
    EXPECT_EQ(d.edTitle->text(), "Summer Rain");
    EXPECT_TRUE(d.edTATrigger->isEnabled() || !d.gbTA->isChecked());

    d.edRawSeparators->setText(" ");
    d.seArtistItem->setValue(1);
    d.seTitleItem->setValue(0);
    QTest::mouseClick(d.AdvGlowButton3, Qt::LeftButton);
    EXPECT_EQ(d.advMemo1->toPlainText(), "0: Anna\n1: Blue;Summer\n2: Rain");
    EXPECT_EQ(d.edArtist->text(), "Blue;Summer");

    // Identifier lines take over from the fields.
    d.edArtistID->setText("A:");
    EXPECT_FALSE(d.seArtistItem->isEnabled());
    EXPECT_FALSE(d.edRawSeparators->isEnabled());
    d.edArtistID->clear();
    EXPECT_TRUE(d.seTitleItem->isEnabled());
  });
  EXPECT_EQ(form_->Settings.RawTextSeparator, ";");
}
