// The passcode: the change conversation with its messages, and the keep-alive.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "console/core/device/MessageSet.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"
#include "widgets/RadioGroup.h"

namespace {

class PassCodeTest : public DeviceFixture {
 protected:
  TForm1& Ready(const char* newCode, const char* confirmation) {
    TForm1& f = StartConsole();
    f.PassCodeWaitMs = 300;
    ConnectOnly();
    f.pageGeneral->edNewCode->setText(newCode);
    f.pageGeneral->edConfirmNewCode->setText(confirmation);
    return f;
  }
  static QByteArray NewCode(int code) { return FrameCommand(msgset::NewPassCodeBody(code)); }
  static constexpr char kAsk[] = "This procedure will change your current pass code.\r\nReally continue?";
};

TEST_F(PassCodeTest, ChangeLogsInWritesAndTestsTheNewCode) {
  TForm1& f = Ready("0042", "0042");
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  // The passcode travels as the hex of its value, four digits wide: 8162 = 1FE2, 42 = 002A.
  EXPECT_EQ(device.Commands(), (QList<QByteArray>{LogIn(8162), NewCode(42), LogIn(42)}));
  EXPECT_EQ(LogIn(8162), "[02F0001FE274]");
  EXPECT_EQ(NewCode(42), "[02F001002A06]");
  EXPECT_EQ(DialogTexts(), (QStringList{kAsk, "Passcode changed successfully"}));
  EXPECT_EQ(dialogs_.last().type, TMsgDlgType::mtInformation);
  EXPECT_EQ(f.pageGeneral->edPassCode->text(), "0042");
  EXPECT_EQ(device.PassCode(), 42);
  EXPECT_NE(f.State.AcceptedPassCode, -1);
  EXPECT_EQ(f.sBarText->text(), "");
}

TEST_F(PassCodeTest, QuestionsAndMismatchSendNothing) {
  TForm1& f = Ready("1111", "2222");
  answer_ = mrNo;
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(DialogTexts(), QStringList{kAsk});

  answer_ = mrYes;
  dialogs_.clear();
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(DialogTexts(), (QStringList{kAsk, "New passcode does not match confirmation code"}));
  EXPECT_EQ(dialogs_.last().type, TMsgDlgType::mtWarning);

  // The same code as now: asked, and No ends it.
  f.pageGeneral->edNewCode->setText("8162");
  f.pageGeneral->edConfirmNewCode->setText("8162");
  dialogs_.clear();
  int asked = 0;
  SetMessageDlgHook([&](const TMessageRequest& r) {
    dialogs_.append(r);
    return ++asked == 1 ? mrYes : mrNo;
  });
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(DialogTexts(), (QStringList{kAsk, "New passcode is the same as the old one.\r\nContinue?"}));
  EXPECT_TRUE(device.Commands().isEmpty());

  // Yes goes on with the change.
  asked = 0;
  dialogs_.clear();
  SetMessageDlgHook([&](const TMessageRequest& r) {
    dialogs_.append(r);
    return mrYes;
  });
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(device.Commands().size(), 3);
  EXPECT_EQ(DialogTexts().last(), "Passcode changed successfully");

  // A closed connection: nothing at all.
  f.btConnectClick(f.pageGeneral->btConnect);
  dialogs_.clear();
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_TRUE(dialogs_.isEmpty());
}

TEST_F(PassCodeTest, MissingAnswersAndRefusals) {
  struct Case {
    const char* name;
    int answered;  // passcode commands the device answers
    int devicePassCode;
    QStringList texts;
    const char* statusAfter;
  };
  const Case cases[] = {
      {"no answer to the log-in", 0, 8162, {kAsk, "No answer"}, ""},
      {"no answer to the new code", 1, 8162, {kAsk, "No answer sending new passcode"}, ""},
      {"no answer to the test", 2, 8162, {kAsk, "No answer testing new passcode"}, ""},
      {"current passcode refused", -1, 1000, {kAsk, "Invalid PassCode!\r\n"}, "Logging in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.SetPassCode(c.devicePassCode);
    device.SetPassCodeAnswersLeft(c.answered);
    TForm1& f = Ready("4321", "4321");
    f.mnuChangePasscodeClick(f.btChangePasscodeC);
    EXPECT_EQ(DialogTexts(), c.texts);
    EXPECT_EQ(f.pageGeneral->edPassCode->text(), "8162");
    EXPECT_EQ(f.sBarText->text(), c.statusAfter);
    dialogs_.clear();
    form_.reset();
    device.ClearLog();
    device.Wire().Disconnect();
  }
}

TEST_F(PassCodeTest, RefusedTestOfTheNewCodeFails) {
  // A device that takes the new code but then refuses it.
  TForm1& f = Ready("4321", "4321");
  int passCodeAnswers = 0;
  device.SetAnswerRewrite([&](const QByteArray& frame) {
    return frame.startsWith("<02F0") && ++passCodeAnswers == 3 ? SimDevice::AnswerFrame("02F00100") : frame;
  });
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(DialogTexts(), (QStringList{kAsk, "Invalid PassCode!\r\n", "Passcode change failed"}));
  EXPECT_EQ(dialogs_.last().type, TMsgDlgType::mtError);
  EXPECT_EQ(f.pageGeneral->edPassCode->text(), "8162");
}

// The change awaits each answer on the connection it began on. Here that connection is closed and
// another opened in one event pass while the log-in waits: the change ends there with "No answer",
// and the answer that then comes on the new connection is not taken for the log-in's.
TEST_F(PassCodeTest, TheChangeEndsWithItsConnection) {
  TForm1& f = StartConsole();
  // Longer than the test runs: only the lost connection can end the wait.
  f.PassCodeWaitMs = 60000;
  ASSERT_TRUE(device.Wire().OpenPty(ComPorts() + "/COM7"));
  f.pageGeneral->rbConnIntface->SetItemIndex(0);
  f.pageGeneral->cbSerialPort->setCurrentIndex(6);
  f.btConnectClick(nullptr);
  ASSERT_TRUE(f.Vacomm1->Active());
  f.pageGeneral->edNewCode->setText("4321");
  f.pageGeneral->edConfirmNewCode->setText("4321");
  device.SetPassCodeAnswersLeft(0);
  QObject::connect(&device, &SimDevice::commandReceived, &device, [&](const QByteArray& command) {
    if (command != LogIn(8162)) return;
    QTimer::singleShot(0, &device, [&] {
      f.Vacomm1->Close();
      f.Vacomm1->Open();
      device.Wire().Send(SimDevice::AnswerFrame("02F00000"));
    });
  });
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_TRUE(f.Vacomm1->Active());
  EXPECT_EQ(DialogTexts().join(" | ").toStdString(),
            QStringList({kAsk, "No answer"}).join(" | ").toStdString());
  EXPECT_EQ(device.Commands(), QList<QByteArray>{LogIn(8162)});
  EXPECT_EQ(device.PassCode(), 8162);
  EXPECT_EQ(f.pageGeneral->edPassCode->text(), "8162");
}

TEST_F(PassCodeTest, KeepAliveGoesOnlyWhileAPassCodeIsAccepted) {
  TForm1& f = StartConsole();
  ConnectAndRead();
  ASSERT_EQ(f.State.AcceptedPassCode, 8162);
  device.ClearLog();
  f.State.Polling.KeepAliveCountdown = 0;
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !device.Commands().isEmpty(); }));
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[02F00276]"});
  EXPECT_GT(f.State.Polling.KeepAliveCountdown, 2900);

  f.State.AcceptedPassCode = -1;
  device.ClearLog();
  f.State.Polling.KeepAliveCountdown = 0;
  testsupport::Spin(100);
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_GT(f.State.Polling.KeepAliveCountdown, 2900);
}

}  // namespace
