// init.ini: the stored passcode's cipher, the file as the Windows console wrote it, defaults and
// write-back, and the menu command that stores the passcode.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include "console/core/device/InitIni.h"
#include "console/core/device/PassCodeCipher.h"
#include "device_comm/IPSerComm.h"
#include "tests/common/TestScreens.h"
#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "widgets/RadioGroup.h"

// Known answers for the cipher under the built-in key: each plain byte becomes two lowercase hex
// digits, so four digits give eight. Deciphering accepts either case and drops a trailing odd
// digit. Empty text gives an empty result, while text that is not hex gives no value at all.
TEST(PassCodeCipher, KnownAnswersAndRoundTrip) {
  // Cleared first, so a value left by the environment or an earlier test cannot change the key the
  // known answers depend on.
  qunsetenv("VONABEL_PASSCODE_KEY");
  const QByteArray key = PassCodeKey();
  EXPECT_EQ(key, "Kopesh91");
  EXPECT_EQ(EncipherToHex("8162", key), "d7d7aefc");
  EXPECT_EQ(EncipherToHex("1234", key), "ded4abfa");
  EXPECT_EQ(EncipherToHex("", key), "");
  EXPECT_EQ(DecipherFromHex("DED4ABFA", key), QByteArray("1234"));
  EXPECT_EQ(DecipherFromHex("d7d7aefc", key), QByteArray("8162"));
  EXPECT_EQ(DecipherFromHex("d7d7aefc0", key), QByteArray("8162")) << "an odd last digit is ignored";
  EXPECT_EQ(DecipherFromHex("", key), QByteArray());
  // Unlike the empty input above, which yields an empty value, a non-hex digit leaves the optional
  // without a value.
  EXPECT_FALSE(DecipherFromHex("d7zz", key).has_value());
}

// PassCodeKey reads the setting on each call, so changing the variable takes effect at once.
// Another key gives other cipher text but still round-trips.
TEST(PassCodeCipher, KeyComesFromTheSetting) {
  qputenv("VONABEL_PASSCODE_KEY", "another key");
  EXPECT_EQ(PassCodeKey(), "another key");
  EXPECT_NE(EncipherToHex("8162", PassCodeKey()), "d7d7aefc");
  EXPECT_EQ(DecipherFromHex(EncipherToHex("8162", PassCodeKey()), PassCodeKey()), QByteArray("8162"));
  // An empty value counts as unset. Unsetting at the end leaves later tests in the process on the
  // built-in key.
  qputenv("VONABEL_PASSCODE_KEY", "");
  EXPECT_EQ(PassCodeKey(), "Kopesh91") << "empty is unset";
  qunsetenv("VONABEL_PASSCODE_KEY");
}

TEST_F(ConsoleFixture, FileOfTheOriginalIsReadAndKeptAsItWas) {
  const QByteArray original =
      "[General]\r\nSerialport=3\r\nIpAddress=192.168.1.50\r\nIpPort=54001\r\nCommInterface=1\r\n"
      "EnableStereoCoder=1\r\nPassCode=DED4ABFA\r\n\r\n[WindowPos]\r\nH=120\r\nV=80\r\n";
  // Written before Start, because the window reads the file while it is built.
  WriteIni(original);
  TForm1& f = Start();
  // Serialport counts from 1 while the combo box counts from 0, so 3 selects index 2.
  EXPECT_EQ(Find<QComboBox>("cbSerialPort")->currentIndex(), 2);
  EXPECT_EQ(Find<QLineEdit>("edIP")->text(), "192.168.1.50");
  EXPECT_EQ(Find<QSpinBox>("seIpPort")->value(), 54001);
  EXPECT_EQ(Find<TRadioGroup>("rbConnIntface")->ItemIndex(), 1);
  EXPECT_EQ(Find<QLineEdit>("edPassCode")->text(), "1234");
  EXPECT_EQ(f.pos(), QPoint(120, 80));
  // CommInterface=1 puts the communication object on IP, using the file's address and port.
  EXPECT_TRUE(f.Vacomm1->CommOnIp());
  EXPECT_EQ(f.Vacomm1->SocketAddress(), "192.168.1.50");
  EXPECT_EQ(f.Vacomm1->SocketPort(), 54001);
  EXPECT_EQ(f.Vacomm1->PortNum(), 1) << "the serial port is not taken on TCP";
  // The keys that were missing follow the section's last key; the rest stays as it was.
  EXPECT_EQ(Ini().toStdString(),
            "[General]\r\nSerialport=3\r\nIpAddress=192.168.1.50\r\nIpPort=54001\r\nCommInterface=1\r\n"
            "EnableStereoCoder=1\r\nPassCode=DED4ABFA\r\nEnableMulticoder=0\r\nAsciiSafe=1\r\n"
            "Allow_875_AF=0\r\nUS_PTY=0\r\n\r\n[WindowPos]\r\nH=120\r\nV=80\r\n");
}

// Each case starts a fresh window on a one-section file. An interface above 2 falls back to item
// 0. A passcode that deciphers to five digits, to letters or from non-hex text is replaced by the
// default. "0042" keeps its leading zeros, because the field holds text.
TEST_F(ConsoleFixture, StoredValuesOutsideTheirRange) {
  struct Case {
    QByteArray general;
    int interfaceItem;
    QString passCode;
  };
  const QString beyond = EncipherToHex("12345", PassCodeKey());
  const QString word = EncipherToHex("abcd", PassCodeKey());
  const Case cases[] = {
      {"CommInterface=7\r\nPassCode=" + beyond.toLatin1() + "\r\n", 0, "8162"},  // field as it was
      {"CommInterface=2\r\nPassCode=" + word.toLatin1() + "\r\n", 2, "8162"},    // no number
      {"CommInterface=1\r\nPassCode=xyz1\r\n", 1, "8162"},                       // no hex
      {"CommInterface=0\r\nPassCode=" + EncipherToHex("0042", PassCodeKey()).toLatin1() + "\r\n", 0, "0042"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.general.toStdString());
    WriteIni("[General]\r\n" + c.general);
    Start();
    EXPECT_EQ(Find<TRadioGroup>("rbConnIntface")->ItemIndex(), c.interfaceItem);
    EXPECT_EQ(Find<QLineEdit>("edPassCode")->text(), c.passCode);
    // Destroying the window lets the next Start read the next case's file anew.
    form_.reset();
  }
}

// Answering No leaves the file as written at start, holding the default's cipher text. Answering
// Yes stores the field's text enciphered, never in plain text, and a new window deciphers it back.
TEST_F(ConsoleFixture, StorePassCodeAsksThenKeepsItEnciphered) {
  TForm1& f = Start();
  f.pageGeneral->edPassCode->setText("1234");
  answer_ = mrNo;
  f.btStorePasscode->trigger();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Store current pass code to disk as your default?");
  EXPECT_EQ(dialogs_[0].title, "");
  EXPECT_EQ(dialogs_[0].buttons, mbYes | mbNo);
  // No is the default button, so the confirmation cannot store the passcode by accident.
  EXPECT_EQ(dialogs_[0].defaultButton, mrNo);
  EXPECT_TRUE(Ini().contains("PassCode=d7d7aefc\r\n"));

  answer_ = mrYes;
  f.btStorePasscode->trigger();
  EXPECT_TRUE(Ini().contains("PassCode=ded4abfa\r\n"));
  EXPECT_FALSE(Ini().contains("1234"));
  form_.reset();
  Start();
  EXPECT_EQ(Find<QLineEdit>("edPassCode")->text(), "1234");
}

// Closing writes back the connection the window holds, which was taken from the file. An address
// edited but never connected is not stored. The position is written only when SavesWindowPosition
// is set.
TEST_F(ConsoleFixture, CloseWritesTheConnectionAsItIsHeld) {
  WriteIni("[General]\r\nIpAddress=10.0.0.5\r\nIpPort=54002\r\nCommInterface=1\r\nSerialport=4\r\n");
  TForm1& f = Start();
  f.SavesWindowPosition = true;              // as on a screen
  f.pageGeneral->edIP->setText("10.9.9.9");  // edited, never connected
  f.move(33, 44);
  f.close();
  EXPECT_EQ(halts_, 1);
  EXPECT_FALSE(f.procTimer->isActive());
  const QByteArray ini = Ini();
  // The four keys keep the file's order at the head of the section, and the added defaults follow
  // them.
  EXPECT_TRUE(ini.startsWith(
      "[General]\r\nIpAddress=10.0.0.5\r\nIpPort=54002\r\nCommInterface=1\r\nSerialport=4\r\n"))
      << ini.toStdString();
  EXPECT_TRUE(ini.endsWith("[WindowPos]\r\nH=33\r\nV=44\r\n")) << ini.toStdString();
}

// A stored position that leaves the window out of reach, or mostly so, brings it back whole on
// the nearest screen; one that leaves the title bar and most of the window on a screen is kept.
TEST_F(ConsoleFixture, StoredWindowPositionComesBackWithinReach) {
  // The expected positions are computed from the two test screens' available areas and the frame
  // size of a first window.
  QScreen* large = testscreens::Large();
  QScreen* small = testscreens::Small();
  ASSERT_TRUE(large && small);
  const QRect onLarge = large->availableGeometry();
  const QRect onSmall = small->availableGeometry();
  const QSize frame = Start().frameGeometry().size();
  form_.reset();
  // The top-left that centres the frame on an area. For an area from x 0 to 999 and a frame 400
  // wide, the centres are 499 and 199, giving x 300.
  const auto centredOn = [&frame](const QRect& area) {
    return area.center() - QRect(QPoint(), frame).center();
  };
  struct Case {
    const char* name;
    QByteArray windowPos;
    QPoint expected;
  };
  // A window kept with its top two thirds on a screen stays put. One mostly off an edge is pulled
  // in along that axis only. One on no screen, including at the limits of int, is centred on the
  // screen the case names.
  const Case cases[] = {
      {"on the screen", "H=120\r\nV=80\r\n", QPoint(120, 80)},
      {"a third below the screen",
       "H=120\r\nV=" + QByteArray::number(onLarge.bottom() + 1 - frame.height() * 2 / 3),
       QPoint(120, onLarge.bottom() + 1 - frame.height() * 2 / 3)},
      {"mostly off the left edge", "H=-800\r\nV=80\r\n", QPoint(onLarge.left(), 80)},
      {"title bar above the screen", "H=120\r\nV=-20\r\n", QPoint(120, onLarge.top())},
      {"mostly below the small screen", "H=1980\r\nV=400\r\n",
       QPoint(1980, onSmall.bottom() + 1 - frame.height())},
      {"on no screen, as a window closed while minimised is stored", "H=-32000\r\nV=-32000\r\n",
       centredOn(onLarge)},
      {"on no screen, right of the small one", "H=20000\r\nV=40\r\n", centredOn(onSmall)},
      {"on no screen, at the ends of the numbers", "H=2147483647\r\nV=-2147483648\r\n", centredOn(onSmall)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni("[WindowPos]\r\n" + c.windowPos);
    TForm1& f = Start();
    EXPECT_EQ(f.pos(), c.expected);
    // The window is only moved, never resized.
    EXPECT_EQ(f.frameGeometry().size(), frame);
    form_.reset();
  }
}

// Ports outside their range are not clamped: the combo box selects nothing and the spin box shows
// 0. Each is named in a warning, and the file keeps them after close.
TEST_F(ConsoleFixture, PortNumbersThatCannotBePortsAreNeverUsedAndStayInTheFile) {
  WriteIni("[General]\r\nSerialport=300\r\nIpAddress=127.0.0.1\r\nIpPort=70000\r\nCommInterface=1\r\n");
  testsupport::WarningCapture warnings;
  TForm1& f = Start();
  EXPECT_EQ(Find<QComboBox>("cbSerialPort")->currentIndex(), -1);
  EXPECT_EQ(Find<QSpinBox>("seIpPort")->value(), 0);  // not 65535: that would be another port
  EXPECT_TRUE(
      warnings.Lines().contains("init.ini: IpPort=70000 is not a port number (1 to 65535): no "
                                "connection is made"))
      << warnings.Lines().join('\n').toStdString();
  EXPECT_TRUE(
      warnings.Lines().contains("init.ini: Serialport=300 is not a port number (1 to 255): no "
                                "connection is made"));

  Find<QPushButton>("btConnect")->click();
  // Connect uses the shown 0 and is refused before a socket opens, so the state stays closed.
  EXPECT_EQ(Find<QLabel>("lbConnectResult")->text(),
            "Cannot connect to 127.0.0.1:0: 0 is not a port number (1 to 65535)");
  EXPECT_EQ(f.Vacomm1->SocketState(), commstate::kClosed);
  f.close();
  const QByteArray ini = Ini();
  EXPECT_TRUE(ini.contains("IpPort=70000\r\n")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("Serialport=300\r\n"));
}

// Each value that is not valid is named in one warning; the window uses none of it, so nothing it
// saves replaces what the operator wrote (the Part's reading of an interface above 2 as serial
// excepted).
TEST_F(ConsoleFixture, ValuesThatAreNotValidAreEachNamedAndKept) {
  // Five digits enciphered, one more than a passcode holds.
  const QString beyond = EncipherToHex("12345", PassCodeKey());
  const struct {
    QByteArray value;
    QString warning;
    QByteArray afterClose;
  } cases[] = {
      {"IpPort=abc", "IpPort=abc is not a port number (1 to 65535): no connection is made", "IpPort=abc"},
      {"IpPort=0", "IpPort=0 is not a port number (1 to 65535): no connection is made", "IpPort=0"},
      {"Serialport=COM3", "Serialport=COM3 is not a port number (1 to 255): no connection is made",
       "Serialport=COM3"},
      {"Serialport=999", "Serialport=999 is not a port number (1 to 255): no connection is made",
       "Serialport=999"},
      {"CommInterface=-3", "CommInterface=-3 is not an interface (0 serial, 1 TCP, 2 UDP): none is selected",
       "CommInterface=-3"},
      {"CommInterface=udp",
       "CommInterface=udp is not an interface (0 serial, 1 TCP, 2 UDP): none is selected",
       "CommInterface=udp"},
      {"CommInterface=7",
       "CommInterface=7 is not an interface (0 serial, 1 TCP, 2 UDP): the serial interface is selected",
       "CommInterface=0"},
      {"PassCode=zz", "PassCode=zz is not a stored passcode: the default passcode is used", "PassCode=zz"},
      {"PassCode=" + beyond.toLatin1(),
       "PassCode=" + beyond + " is not a stored passcode: the default passcode is used",
       "PassCode=" + beyond.toLatin1()},
  };
  // Each case starts from a section with one bad key. Exactly one init.ini warning must name it,
  // and closing must write the key back unchanged, except CommInterface=7, which the window took
  // as serial and therefore stores as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    WriteIni("[General]\r\n" + c.value + "\r\n");
    QStringList said;
    {
      // The capture lives only for the window's start, so warnings from closing are not counted.
      testsupport::WarningCapture warnings;
      Start();
      said = warnings.Lines().filter(QRegularExpression("^init\\.ini: "));
    }
    EXPECT_EQ(said.join('\n').toStdString(), ("init.ini: " + c.warning).toStdString());
    form_->close();
    // Matching with the CR LF on both sides checks the whole line, not just a prefix of a longer
    // value.
    EXPECT_TRUE(Ini().contains("\r\n" + c.afterClose + "\r\n")) << Ini().toStdString();
    form_.reset();
  }
  // Values that are valid, or missing or empty (their defaults), are named in none.
  WriteIni("[General]\r\nIpPort=$D2F0\r\nSerialport=\r\nCommInterface=2\r\n");
  // "$D2F0" is read as hex, giving 54000. The empty Serialport and the missing PassCode fall back
  // to their defaults without a warning.
  testsupport::WarningCapture warnings;
  Start();
  EXPECT_EQ(warnings.Lines().filter(QRegularExpression("^init\\.ini: ")).join('\n').toStdString(), "");
  EXPECT_EQ(Find<QSpinBox>("seIpPort")->value(), 0xD2F0);
}
