// The item reader and the block writer against the simulated device over loopback TCP.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

#include "device_comm/IPSerComm.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimDevice.h"

using testsupport::WaitUntil;

namespace {

// A connected console side; the decoder stand-in flags every answer of the awaited item, as the
// console's decoder does.
class DeviceTest : public ::testing::Test {
 protected:
  // Starts the simulated device listening on loopback TCP, fills it with 24 PS items, opens the
  // console side on the device's port and waits until both ends see the connection; then it ties
  // the reader's outcome to the answers the console receives.
  void SetUp() override {
    ASSERT_TRUE(device.Wire().ListenTcp());
    // Item i holds 13 copies of the letter 'A' + i, so item 2 is thirteen 'C' bytes, which
    // ReadOfAllItemsSucceeds expects back as uppercase hex.
    for (int i = 0; i < 24; ++i) device.SetItem(itPsName, i, QByteArray(13, char('A' + i)));
    comm.SetCommOnIp(true);
    comm.SetSocketAddress("127.0.0.1");
    comm.SetSocketPort(device.Wire().Port());
    comm.SetEventChar('>');
    comm.Open();
    ASSERT_TRUE(WaitUntil([&] { return comm.Active() && device.Wire().HasClient(); }));
    // Each try waits 300 ms for its answer by default; tests that need slower answers or more room
    // raise it.
    getter.SetItemWaitTimeMilliSecs(300);
    comm.SetMonitorEvents(commevent::kRxFlag);
    // Every received text is logged in answers, then judged: the two hex digits at offset 3 must
    // parse and equal the awaited type, and those at offset 5 must equal the awaited index unless
    // that is -1, which accepts any index; an index that fails to parse reads as 0.
    comm.OnRxFlag = [this](QObject*) {
      const QByteArray text = comm.ReadText();
      answers.append(text);
      bool ok = false;
      const int type = text.mid(3, 2).toInt(&ok, 16);
      const int index = text.mid(5, 2).toInt(nullptr, 16);
      getter.SetItemGetStatus(ok && type == getter.ItemGetType() &&
                              (getter.ItemGetNumber() == -1 || getter.ItemGetNumber() == index));
    };
    // Each read's end is logged as its type and result, and errors counts the reader's error
    // reports.
    getter.OnGetEnd = [this](int type, bool result) { ends.append({type, result}); };
    getter.OnError = [this](int, bool) { ++errors; };
  }

  // Holds the items and logs every command it receives; tests tell it to stay silent, delay or
  // split answers, leave items unanswered, NAK blocks, leave out the carriage return or drop the
  // connection.
  SimDevice device;
  TMycomm comm;
  TGetter getter;
  // The block writer; it and the reader in getter share the one connection in comm.
  TCommunicator writer;
  // Every text the receive-flag handler read, in arrival order.
  QList<QByteArray> answers;
  QList<QPair<int, bool>> ends;
  int errors = 0;
};

// Expected command log of a PS read: one framed "0102" command per index, followed by HexByte of
// that index, in the order given, so a repeated try shows up as a repeated index.
QList<QByteArray> PsRequests(std::initializer_list<int> indexes) {
  QList<QByteArray> out;
  for (int i : indexes) out << FrameCommand("0102" + HexByte(i));
  return out;
}

}  // namespace

TEST_F(DeviceTest, ReadStopsAtTheFirstItemThatNeverAnswers) {
  // Item 4 never gets an answer.
  device.SetUnanswered(itPsName, 4);
  EXPECT_FALSE(getter.GetItem(comm, {}, itPsName, 24));
  // Items 0 to 3 are asked once each; item 4 is asked five times in all, and none of the 19 items
  // after it is ever sent.
  EXPECT_EQ(device.Commands(), PsRequests({0, 1, 2, 3, 4, 4, 4, 4, 4}));
  EXPECT_EQ(errors, 1);
  // One end report, failed, and four answers for the four items that were answered.
  EXPECT_EQ(ends, (QList<QPair<int, bool>>{{itPsName, false}}));
  EXPECT_EQ(answers.size(), 4);
}

// A read holds the owner's polling, answer mode and the commands from before its start handler
// until after its end handler: it tells the owner once, however many items it reads.
TEST_F(DeviceTest, AReadHoldsThePollingAnswerModeAndTheCommandsForItsLength) {
  // A long wait keeps slow answers from turning into repeats.
  getter.SetItemWaitTimeMilliSecs(2000);
  using Told = QPair<TTransferEffect, bool>;
  QList<Told> told;
  comm.OnTransferEffect = [&](TTransferEffect effect, bool holds) { told.append({effect, holds}); };
  qsizetype toldAtStart = -1;
  qsizetype toldAtEnd = -1;
  getter.OnGetStart = [&](int, int) { toldAtStart = told.size(); };
  getter.OnGetEnd = [&](int, bool) { toldAtEnd = told.size(); };
  EXPECT_TRUE(getter.GetItem(comm, {}, itPsName, 3));
  // The four effects are told on in one order and off in exactly the reverse order.
  EXPECT_EQ(told, (QList<Told>{{TTransferEffect::Running, true},
                               {TTransferEffect::PollingHeld, true},
                               {TTransferEffect::AnswerMode, true},
                               {TTransferEffect::CommandsLocked, true},
                               {TTransferEffect::CommandsLocked, false},
                               {TTransferEffect::AnswerMode, false},
                               {TTransferEffect::PollingHeld, false},
                               {TTransferEffect::Running, false}}));
  // Both handlers see four effects told: the start handler runs after all are on, the end handler
  // before any is released.
  EXPECT_EQ(toldAtStart, 4);
  EXPECT_EQ(toldAtEnd, 4);
}

TEST_F(DeviceTest, ReadOfAllItemsSucceeds) {
  getter.SetItemWaitTimeMilliSecs(2000);
  EXPECT_TRUE(getter.GetItem(comm, {}, itPsName, 3));
  EXPECT_EQ(device.Commands(), PsRequests({0, 1, 2}));
  // The answer to item 2 carries "010202" and the 13 'C' bytes as uppercase hex.
  EXPECT_EQ(answers[2], SimDevice::AnswerFrame("010202" + QByteArray(13, 'C').toHex().toUpper()));
  EXPECT_EQ(errors, 0);
}

TEST_F(DeviceTest, LateAndSplitAnswersStillCount) {
  getter.SetItemWaitTimeMilliSecs(2000);
  // Each answer comes 300 ms late and in five-byte pieces; the 2000 ms wait covers the delay, and
  // two answers show that each split answer still reached the handler as one text.
  device.SetAnswerDelayMs(300);
  device.SetAnswerPieceSize(5);
  EXPECT_TRUE(getter.GetItem(comm, {}, itPsName, 2));
  EXPECT_EQ(device.Commands(), PsRequests({0, 1}));
  EXPECT_EQ(answers.size(), 2);
}

TEST_F(DeviceTest, ADroppedConnectionLeavesTheReadWithoutAnswers) {
  // The device drops the connection on the first command; even with two repeats the read fails,
  // the console side is no longer active and no text was received.
  device.SetCloseOnNextCommand(true);
  getter.SetRepeats(2);
  EXPECT_FALSE(getter.GetItem(comm, {}, itPsName, 1));
  EXPECT_FALSE(comm.Active());
  EXPECT_TRUE(answers.isEmpty());
}

TEST_F(DeviceTest, ReadWithoutCountSendsTheCallersBodyOnly) {
  device.SetItem(itSetup, 0, QByteArray(130, 7));
  // With a count of 0 the caller's body goes out once after "01", and the awaited number is -1, so
  // the handler accepts an answer of any index.
  EXPECT_TRUE(getter.GetItem(comm, "0A00000082", itSetup, 0));
  EXPECT_EQ(device.Commands(), QList<QByteArray>({FrameCommand("010A00000082")}));
  EXPECT_EQ(getter.ItemGetNumber(), -1);

  device.ClearLog();
  // With a silent device and a 100 ms wait the same command is sent five times, as for item 4 in
  // the first test, and the read fails.
  device.SetSilent(true);
  getter.SetItemWaitTimeMilliSecs(100);
  EXPECT_FALSE(getter.GetItem(comm, "0A00000082", itSetup, 0));
  EXPECT_EQ(device.Commands(), QList<QByteArray>(5, FrameCommand("010A00000082")));
}

TEST_F(DeviceTest, AnAnswerOfAnotherItemDoesNotEndTheWait) {
  device.SetItem(itFlags, 0, QByteArray(38, 0));
  device.SetUnanswered(itFlags, 0);
  getter.SetItemWaitTimeMilliSecs(600);
  // Only a PS answer arrives while the flags are awaited.
  QObject::connect(&device, &SimDevice::commandReceived, &device, [this](const QByteArray&) {
    device.Wire().Send(SimDevice::AnswerFrame("010200" + QByteArray(26, '0')));
  });
  getter.SetRepeats(2);
  EXPECT_FALSE(getter.GetItem(comm, {}, itFlags, 1));
  EXPECT_EQ(device.Commands().size(), 2);
}

TEST_F(DeviceTest, AbortIsAskedAndStopsAfterTheCurrentTry) {
  // The device never answers, so each try runs its full 400 ms.
  device.SetSilent(true);
  getter.SetItemWaitTimeMilliSecs(400);
  int asked = 0;
  // Counts how often the abort is asked for and always grants it.
  getter.Onabort = [&](TGetter*, bool& grant) {
    ++asked;
    grant = true;
  };
  QTimer::singleShot(100, [&] { getter.DoAbort(); });  // ignored: aborting is not allowed yet
  QTimer::singleShot(200, [&] { getter.SetCanBeAborted(true); });
  // Only this DoAbort, at 500 ms during the second try, reaches the handler, so it is asked once.
  QTimer::singleShot(500, [&] { getter.DoAbort(); });
  EXPECT_FALSE(getter.GetItem(comm, {}, itPsName, 24));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(device.Commands().size(), 2);  // the try that was waiting when the grant came ends it

  device.ClearLog();
  // With no repeats the next read fails without sending a command.
  getter.SetRepeats(0);
  EXPECT_FALSE(getter.GetItem(comm, {}, itPsName, 24));
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(DeviceTest, BlockWriteAcknowledged) {
  // Monitoring no events keeps the receive-flag handler out of the write.
  comm.SetMonitorEvents(0);
  // Thirteen bytes: the eight-byte text, four zeros and a zero placeholder at index 12, which is
  // then replaced by the checksum computed over the block while that byte still held zero.
  QByteArray ps = QByteArray("RADIO 1 ") + QByteArray(4, 0) + '\0';
  ps[12] = static_cast<char>(BlockChecksum(ps));
  int retries = 0;
  writer.OnRetry = [&](QObject*) { ++retries; };
  bool handlerBack = false;
  // A handler installed before the write, checked afterwards to be still set.
  comm.OnRxChar = [&](QObject*, int) { handlerBack = true; };
  EXPECT_TRUE(writer.TxSafe(comm, FrameCommand("020205"), ps));
  EXPECT_EQ(writer.LastError(), TCommunicator::kDone);
  EXPECT_EQ(retries, 0);
  // The device stored the block as PS item 5.
  EXPECT_EQ(device.Item(itPsName, 5), ps);
  // The block left as one text of hex pairs after the command.
  EXPECT_EQ(device.Wire().Received(), FrameCommand("020205") + ps.toHex().toUpper());
  EXPECT_TRUE(static_cast<bool>(comm.OnRxChar)) << "the received-character handler is put back";
  EXPECT_FALSE(writer.IsSending());
}

TEST_F(DeviceTest, NakIsRetriedWithResynchronisation) {
  comm.SetMonitorEvents(0);
  QByteArray ps(13, 'x');
  ps[12] = static_cast<char>(BlockChecksum(ps));
  // The device NAKs the first two blocks: two kNakReceived errors, two retries, four escapes
  // counted by the device, and three blocks in all, the last one acknowledged.
  device.SetNakCount(2);
  QList<int> errorsSeen;
  writer.OnError = [&](QObject*) { errorsSeen.append(writer.LastError()); };
  int retries = 0;
  writer.OnRetry = [&](QObject*) { ++retries; };
  EXPECT_TRUE(writer.TxSafe(comm, FrameCommand("020201"), ps));
  EXPECT_EQ(errorsSeen, QList<int>({TCommunicator::kNakReceived, TCommunicator::kNakReceived}));
  EXPECT_EQ(retries, 2);
  EXPECT_EQ(device.EscCount(), 4);
  EXPECT_EQ(device.Blocks().size(), 3);
}

TEST_F(DeviceTest, TheFifthAttemptIsTheLast) {
  comm.SetMonitorEvents(0);
  // The second of each resynchronisation passes in a few looks at a tick count the test moves.
  testsupport::HandTicks clock(0, 250);
  QByteArray ps(13, 'x');
  ps[12] = static_cast<char>(BlockChecksum(ps));
  int retries = 0;
  writer.OnRetry = [&](QObject*) { ++retries; };
  // Four NAKs then an ACK take five blocks; five NAKs end the write with kNakReceived after five
  // blocks and five commands, with no sixth attempt.
  device.SetNakCount(4);
  EXPECT_TRUE(writer.TxSafe(comm, FrameCommand("020201"), ps));  // NAK four times, then ACK
  EXPECT_EQ(device.Blocks().size(), 5);
  EXPECT_EQ(retries, 4);

  device.ClearLog();
  retries = 0;
  device.SetNakCount(5);
  EXPECT_FALSE(writer.TxSafe(comm, FrameCommand("020201"), ps));
  EXPECT_EQ(writer.LastError(), TCommunicator::kNakReceived);
  EXPECT_EQ(device.Blocks().size(), 5);
  EXPECT_EQ(device.Commands().size(), 5);
}

TEST_F(DeviceTest, OnlyACarriageReturnStartsTheBlock) {
  comm.SetMonitorEvents(0);
  // The device answers the command with a line feed instead of a carriage return.
  device.SetReadyReply("\n");
  QByteArray ps(13, 'x');
  ps[12] = static_cast<char>(BlockChecksum(ps));
  QList<int> errorsSeen;
  writer.OnError = [&](QObject*) { errorsSeen.append(writer.LastError()); };
  // The first retry asks to abort and the abort is granted, so the write stops after one kNoCr and
  // never sends the block.
  writer.OnRetry = [&](QObject*) { writer.SetAbortRq(true); };
  writer.OnAbort = [](QObject*, bool& grant) { grant = true; };
  EXPECT_FALSE(writer.TxSafe(comm, FrameCommand("020201"), ps));
  EXPECT_EQ(errorsSeen, QList<int>({TCommunicator::kNoCr}));
  EXPECT_TRUE(device.Blocks().isEmpty()) << "no block after another byte than CR";
}

TEST_F(DeviceTest, NoCarriageReturnThenAbortGranted) {
  comm.SetMonitorEvents(0);
  device.SetNoCr(true);
  QByteArray ps(13, 'x');
  QList<int> errorsSeen;
  writer.OnError = [&](QObject*) { errorsSeen.append(writer.LastError()); };
  writer.OnRetry = [&](QObject*) { writer.SetAbortRq(true); };  // the operator presses Abort
  int asked = 0;
  writer.OnAbort = [&](QObject*, bool& grant) {
    // The first ask is refused, so a second command is sent and fails the same way; the granted
    // abort then ends the write with kAborted and clears the abort request.
    grant = ++asked == 2;  // refused once, then granted
  };
  EXPECT_FALSE(writer.TxSafe(comm, FrameCommand("020201"), ps));
  EXPECT_EQ(errorsSeen, QList<int>({TCommunicator::kNoCr, TCommunicator::kNoCr}));
  EXPECT_EQ(writer.LastError(), TCommunicator::kAborted);
  EXPECT_EQ(device.Commands().size(), 2);
  EXPECT_FALSE(writer.AbortRq());
  EXPECT_FALSE(writer.IsSending());
}

TEST_F(DeviceTest, BlockWriteOverTheSerialPathGoesBytePerWrite) {
  SimDevice serialDevice;
  QTemporaryDir dir;
  // A pty linked as comports/COM3 in a temporary folder is the port that port number 3 opens from
  // that folder.
  QDir(dir.path()).mkdir("comports");
  ASSERT_TRUE(serialDevice.Wire().OpenPty(dir.filePath("comports/COM3")));
  TMycomm serial;
  serial.SetPortsFolder(dir.path());
  serial.SetPortNum(3);
  serial.Open();
  ASSERT_TRUE(serial.Active());
  // 38 bytes of 1 with the checksum in the last byte, expected back as flags item 0.
  QByteArray flags(38, 1);
  flags[37] = static_cast<char>(BlockChecksum(flags));
  EXPECT_TRUE(writer.TxSafe(serial, FrameCommand("020400"), flags));
  EXPECT_EQ(serialDevice.Item(itFlags, 0), flags);
}

// A read or a block write ends with the connection it began on, closed by the program or dropped
// by the device: it fails at once, and a new connection made meanwhile gets nothing from it.
TEST_F(DeviceTest, ReadsAndWritesEndWithTheirConnection) {
  // Runs four cases: a read and a block write, each with the connection closed once by the program
  // and once by the device.
  enum class Closer { Program, Device };
  for (const bool write : {false, true}) {
    for (const Closer closer : {Closer::Program, Closer::Device}) {
      SCOPED_TRACE(QStringLiteral("%1, closed by the %2")
                       .arg(write ? "block write" : "read", closer == Closer::Program ? "program" : "device")
                       .toStdString());
      ASSERT_TRUE(WaitUntil([&] { return comm.Active() && device.Wire().HasClient(); }));
      device.ClearLog();
      device.SetSilent(!write);  // neither an answer to the read
      device.SetNoCr(write);     // nor a carriage return to the write command
      // Once the device has the first command the connection is closed; a new one is opened as
      // soon as the program has seen the old one end.
      bool closed = false;
      // Polls every 10 ms once started; when the console side is no longer active it clears the
      // device log and reopens, so whatever the device logs after that came over the new
      // connection.
      QTimer reconnect;
      reconnect.callOnTimeout([&] {
        if (comm.Active()) return;
        reconnect.stop();
        device.ClearLog();
        comm.Open();
      });
      const QMetaObject::Connection once =
          QObject::connect(&device, &SimDevice::commandReceived, &device, [&](const QByteArray&) {
            // std::exchange lets only the first command close the connection; later commands in
            // the same case do nothing.
            if (std::exchange(closed, true)) return;
            // The close is deferred with a zero-delay timer so it happens after the command signal
            // has returned.
            QTimer::singleShot(0, &device, [&] {
              if (closer == Closer::Program)
                comm.Close();
              else
                device.Wire().Disconnect();
              reconnect.start(10);
            });
          });
      QList<int> writeErrors;
      int retries = 0;
      writer.OnError = [&](QObject*) { writeErrors.append(writer.LastError()); };
      writer.OnRetry = [&](QObject*) { ++retries; };
      // Cleared so each case sees only its own end report.
      ends.clear();

      QByteArray ps(13, 'x');
      ps[12] = static_cast<char>(BlockChecksum(ps));
      if (write) {
        EXPECT_FALSE(writer.TxSafe(comm, FrameCommand("020201"), ps));
        // The write fails with one kNoCr and no retry.
        EXPECT_EQ(writeErrors, QList<int>{TCommunicator::kNoCr});
        EXPECT_EQ(retries, 0);
        EXPECT_FALSE(writer.IsSending());
      } else {
        EXPECT_FALSE(getter.GetItem(comm, {}, itPsName, 24));
        EXPECT_EQ(ends, (QList<QPair<int, bool>>{{itPsName, false}}));
      }
      // Disconnected before the wait so commands on the new connection can't trigger another
      // close.
      QObject::disconnect(once);
      ASSERT_TRUE(WaitUntil([&] { return comm.Active() && device.Wire().HasClient(); }));
      // Gives any leftover try of the ended transfer 300 ms to reach the new connection.
      testsupport::Spin(300);
      EXPECT_EQ(device.Wire().Received(), QByteArray()) << "the new connection got nothing";
      device.SetSilent(false);
      device.SetNoCr(false);
    }
  }
}
