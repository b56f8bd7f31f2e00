// The native encoder protocol against the simulated encoder: frames, jobs on a one-way and a
// two-way link, answers in pieces, the receive buffer's limits, the sync pulse, one job at a time,
// and UDP answers only from the encoder.
#include <gtest/gtest.h>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/core/NativeProtocol.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimEncoder.h"

using testsupport::Spin;
using testsupport::WaitUntil;

namespace {

QByteArray PsBlock(const QByteArray& text, quint8 duration, quint8 flags) {
  QByteArray block = text.leftJustified(8, ' ', true);
  block.append(static_cast<char>(duration));
  block.append(static_cast<char>(flags));
  block.append('\0');
  block[10] = static_cast<char>(ByteBlockCheck(block, 11, true));
  return block;
}

quint8 Xor(const QByteArray& bytes) {
  quint8 x = 0;
  for (char c : bytes) x ^= static_cast<quint8>(c);
  return x;
}

class NativeLink : public ::testing::Test {
 protected:
  void SetUp() override {
    native_.Log = [this](const QString& line) { log_.append(line); };
    port_.OnRxChar = [this](QObject* s, int n) { native_.VaComm1RxChar(s, n); };
    port_.SetMonitorEvents(commevent::kRxChar);
  }
  void ConnectTcp() {
    ASSERT_TRUE(encoder_.Wire().ListenTcp());
    port_.SetCommOnIp(true);
    port_.SetSocketProto(Tproto::protoTCP);
    port_.SetSocketAddress("127.0.0.1");
    port_.SetSocketPort(encoder_.Wire().Port());
    port_.Open();
    ASSERT_TRUE(WaitUntil([this] { return port_.Active() && encoder_.Wire().HasClient(); }));
  }
  void TwoWay() {
    settings_.Unidirectional_Link = false;
    settings_.Comm_Waits_Answer = true;
  }
  // The encoder drops the link; back once the port has seen it go.
  void DropLink() {
    encoder_.Wire().Disconnect();
    EXPECT_TRUE(WaitUntil([this] { return !port_.Active(); }));
  }
  TJob PsJob(const QByteArray& text) {
    return {nativeframe::kPsJob, "Timeout sending DynPS", PsBlock(text, 4, 0), false, false, {}, {}};
  }

  SimEncoder encoder_;
  TMycomm port_;
  TBridgeSettings settings_;
  TNativeProtocol native_{port_, settings_};
  QStringList log_;
};

TEST(NativeFrames, EveryFrameOnTheWire) {
  const std::pair<const char*, const char*> frames[] = {
      {nativeframe::kRadioTextJob, "[02050106]"}, {nativeframe::kRtPlusStop, "[02050205]"},
      {nativeframe::kKeepAlive, "[02050007]"},    {nativeframe::kClockTimeJob, "[02060004]"},
      {nativeframe::kTaOn, "[02074001]"},         {nativeframe::kTaOff, "[02070005]"},
      {nativeframe::kPsJob, "[0208010B]"},        {nativeframe::kPsStop, "[02080208]"},
      {nativeframe::kPsSyncStart, "[02080309]"},
  };
  for (const auto& [payload, frame] : frames) EXPECT_EQ(FrameCommand(payload), frame);
}

TEST(NativeFrames, ByteBlockCheck) {
  const QByteArray ps = PsBlock("ANNA", 4, 1);
  EXPECT_EQ(static_cast<quint8>(ps[10]), Xor(ps.left(10)));
  EXPECT_EQ(ByteBlockCheck("ABC\x7F", 4, true), 'A' ^ 'B' ^ 'C');
  EXPECT_EQ(ByteBlockCheck("ABC\x7F", 4, false), 0xC7);
  EXPECT_EQ(ByteBlockCheck("A", 1, true), 0);
  EXPECT_EQ(ByteBlockCheck("A", 1, false), 1);
}

TEST_F(NativeLink, OneWayLinkSendsTheFrameOnceAndTheDataAtOnceInOneSend) {
  ConnectTcp();
  for (bool unidirectional : {true, false}) {
    SCOPED_TRACE(unidirectional ? "one-way link" : "two-way link that awaits no answer");
    settings_.Unidirectional_Link = unidirectional;
    settings_.Comm_Waits_Answer = false;
    encoder_.ClearLog();
    const TJob job = PsJob("ANNA");
    testsupport::HandTicks clock;
    ASSERT_EQ(native_.SendJob(job), TJobResult::Sent);
    EXPECT_GE(clock.Now(), 11 * native_.BytePauseMs);  // a pause after each of the 11 data bytes
    ASSERT_TRUE(
        WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].data.size() == 11; }));
    EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>{"020801"});
    EXPECT_EQ(encoder_.Jobs()[0].data, job.Data);
    // The frame goes at once; the data, written 10 ms apart, leaves in one send at the end.
    const auto& arrivals = encoder_.Wire().Arrivals();
    ASSERT_EQ(arrivals.size(), 2);
    EXPECT_EQ(arrivals[0].bytes, "[0208010B]");
    EXPECT_EQ(arrivals[1].bytes, job.Data.toHex().toUpper());
  }
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(NativeLink, SerialPortWritesTheDataAsItGoesAndHearsTheAnswer) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("comports"));
  ASSERT_TRUE(encoder_.Wire().OpenPty(folder.filePath("comports/COM7")));
  port_.SetPortsFolder(folder.path());
  port_.SetPortNum(7);
  port_.Open();
  ASSERT_TRUE(port_.Active());
  TwoWay();
  encoder_.SetAnswering(true);
  const TJob job = PsJob("SERIAL");
  ASSERT_EQ(native_.SendJob(job), TJobResult::Sent);
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].data.size() == 11; }));
  EXPECT_EQ(encoder_.Jobs()[0].data, job.Data);
  // No collecting on a serial port: the hex pairs arrive as they are written, 10 ms apart.
  EXPECT_GT(encoder_.Wire().Arrivals().size(), 5);
  port_.Close();
}

TEST_F(NativeLink, TwoWayLinkWithASilentEncoderTriesTenTimesThenLogsTheTimeout) {
  ConnectTcp();
  TwoWay();
  native_.TryIntervalMs = 100;
  TJob job = PsJob("ANNA");
  job.Payload = nativeframe::kRadioTextJob;
  job.TimeoutText = "Timeout sending RT";
  // Each try waits its interval on the tick count before the next: try k goes out k intervals on.
  testsupport::HandTicks clock;
  QList<quint32> sentBy;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&] { sentBy.append(clock.Now()); });
  EXPECT_EQ(native_.SendJob(job), TJobResult::TimedOut);
  ASSERT_TRUE(WaitUntil([&] { return sentBy.size() == 10; }));
  Spin(50);
  const auto& frames = encoder_.Frames();
  ASSERT_EQ(frames.size(), 10);
  for (int k = 1; k < sentBy.size(); ++k) EXPECT_GE(sentBy[k], k * native_.TryIntervalMs) << k;
  EXPECT_EQ(encoder_.Wire().Received(), FrameCommand("020501").repeated(10));
  ASSERT_EQ(log_.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\dTimeout sending RT$")
                  .match(log_[0])
                  .hasMatch())
      << log_[0].toStdString();
}

// The link drops while the handshake waits: the next try cannot be written, so the job fails at
// once with its time-out line, as one without an answer, instead of trying on.
TEST_F(NativeLink, ALinkDroppedDuringTheHandshakeEndsTheJobAtOnce) {
  ConnectTcp();
  TwoWay();
  native_.TryIntervalMs = 100;
  TJob job = PsJob("ANNA");
  int waitsEnded = 0;
  job.StillWanted = [&] {
    if (++waitsEnded == 1) DropLink();
    return true;
  };
  testsupport::HandTicks clock;  // the tries' waits pass on the tick count
  EXPECT_EQ(native_.SendJob(job), TJobResult::TimedOut);
  EXPECT_EQ(waitsEnded, 1) << "tried on without a link";
  EXPECT_EQ(encoder_.Wire().Received(), "[0208010B]");
  ASSERT_EQ(log_.size(), 1);
  EXPECT_TRUE(log_[0].endsWith("Timeout sending DynPS"));
}

// The link drops between the handshake and the data: the data cannot go, and the job fails as one
// without an answer instead of counting as sent.
TEST_F(NativeLink, ALinkDroppedBeforeTheDataFailsTheJob) {
  ConnectTcp();
  TJob job = PsJob("ANNA");
  job.OnAnswered = [this] { DropLink(); };
  EXPECT_EQ(native_.SendJob(job), TJobResult::TimedOut);
  EXPECT_EQ(encoder_.Wire().Received(), "[0208010B]");
  ASSERT_EQ(log_.size(), 1);
  EXPECT_TRUE(log_[0].endsWith("Timeout sending DynPS"));
}

TEST_F(NativeLink, ClosingProgramStopsTheHandshakeAfterItsCurrentTry) {
  ConnectTcp();
  TwoWay();
  native_.TryIntervalMs = 100;
  native_.Terminating = [] { return true; };
  EXPECT_EQ(native_.SendJob(PsJob("X")), TJobResult::TimedOut);
  ASSERT_TRUE(WaitUntil([this] { return !encoder_.Frames().isEmpty(); }));
  Spin(50);
  EXPECT_EQ(encoder_.Frames().size(), 1);
  ASSERT_EQ(log_.size(), 1);
  EXPECT_TRUE(log_[0].endsWith("Timeout sending DynPS"));
}

TEST_F(NativeLink, AnswerOnTheThirdTryThenTheDataWithTheRunningCheck) {
  ConnectTcp();
  TwoWay();
  encoder_.SetAnswering(true);
  encoder_.SetAnswerOnTry(3);
  native_.TryIntervalMs = 300;
  QByteArray text =
      QByteArray("Anna Blue - Summer Rain").leftJustified(64, ' ') + QByteArray("\x01\x02\x03\x04\x05", 5);
  bool answered = false;
  TJob job{nativeframe::kRadioTextJob,
           "Timeout sending RT",
           text,
           true,
           false,
           [&answered] { answered = true; },
           {}};
  ASSERT_EQ(native_.SendJob(job), TJobResult::Sent);
  EXPECT_TRUE(answered);
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 3 && encoder_.Jobs()[2].data.size() == 70; }));
  EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>(3, "020501"));
  EXPECT_EQ(encoder_.Jobs()[2].data, text + char(Xor(text)));
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(NativeLink, ClockTimeJobPausesBeforeItsData) {
  ConnectTcp();
  const QByteArray data("\x7E\x01\x01\x00\x00\x3B\x02\xFF", 8);
  ASSERT_EQ(native_.SendJob({nativeframe::kClockTimeJob, "Timeout sending CT", data, true, true, {}, {}}),
            TJobResult::Sent);
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].data.size() == 9; }));
  EXPECT_EQ(encoder_.Jobs()[0].data, data + char(Xor(data)));
}

TEST_F(NativeLink, AnswerSplitOverChunksIsRecognisedWhenItsEndArrives) {
  ConnectTcp();
  TwoWay();
  encoder_.SetAnswering(true);
  encoder_.SetAnswerPieceSize(3);
  testsupport::HandTicks clock;
  ASSERT_EQ(native_.SendJob(PsJob("X")), TJobResult::Sent);
  EXPECT_LT(clock.Now(), native_.TryIntervalMs);  // the answer ended the first try's wait
  EXPECT_EQ(encoder_.Payloads().size(), 1);
}

TEST_F(NativeLink, StrayCloseBeforeAnyOpenDoesNotHideLaterAnswers) {
  native_.ReceiveChunk(">");
  native_.ReceiveChunk("<0208");
  EXPECT_FALSE(native_.AnswerFlag);
  native_.ReceiveChunk("01>");
  EXPECT_TRUE(native_.AnswerFlag);
  EXPECT_TRUE(native_.RxBuffer.isEmpty());

  // On the wire: junk with ">" arrives before the encoder's answer.
  ConnectTcp();
  TwoWay();
  encoder_.Wire().Send("x>y");
  Spin(50);
  encoder_.SetAnswering(true);
  ASSERT_EQ(native_.SendJob(PsJob("X")), TJobResult::Sent);
}

TEST_F(NativeLink, AChunkAddsAtMost255CharactersAndTheBufferEmptiesPast1024) {
  native_.ReceiveChunk(QByteArray(300, 'x') + "*");
  EXPECT_EQ(native_.RxBuffer.size(), 255);
  EXPECT_EQ(native_.SyncState, 0);  // the pulse was in the part that is dropped
  for (int i = 0; i < 3; ++i) native_.ReceiveChunk(QByteArray(255, 'y'));
  EXPECT_EQ(native_.RxBuffer.size(), 1020);
  native_.ReceiveChunk("<<<<<");
  EXPECT_TRUE(native_.RxBuffer.isEmpty());
  EXPECT_FALSE(native_.AnswerFlag);

  // 300 characters on the wire never grow the buffer past its limit.
  ConnectTcp();
  encoder_.Wire().Send(QByteArray(300, 'z'));
  Spin(100);
  EXPECT_LE(native_.RxBuffer.size(), 1024);
}

TEST_F(NativeLink, SyncPulseSetsTheSyncStateAndTheNextPsStep) {
  ConnectTcp();
  native_.PsTickCounter = 7;
  encoder_.SendSyncPulse();
  ASSERT_TRUE(WaitUntil([this] { return native_.SyncState == 2; }));
  EXPECT_EQ(native_.PsTickCounter, 0);
}

TEST_F(NativeLink, OneJobAtATimeAndBareFramesWaitForTheJobToEnd) {
  ConnectTcp();
  TJobResult second = TJobResult::Sent;
  // In the middle of the first job's data phase a timer starts another job and a stop frame.
  QTimer::singleShot(40, [&] {
    second = native_.SendJob(PsJob("OTHER"));
    native_.SendBareFrame(nativeframe::kPsStop);
  });
  const TJob first = PsJob("FIRST");
  ASSERT_EQ(native_.SendJob(first), TJobResult::Sent);
  EXPECT_EQ(second, TJobResult::Busy);
  EXPECT_FALSE(native_.Busy());
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Payloads().size() == 2; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020801", "020802"}));
  EXPECT_EQ(encoder_.Jobs()[0].data, first.Data);
  EXPECT_EQ(encoder_.Wire().Received(), "[0208010B]" + first.Data.toHex().toUpper() + "[02080208]");

  // A bare frame while nothing runs goes out at once.
  native_.SendBareFrame(nativeframe::kTaOn);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Payloads().size() == 3; }));
}

TEST_F(NativeLink, PortDownSendsNothing) {
  EXPECT_EQ(native_.SendJob(PsJob("X")), TJobResult::PortDown);
  native_.RunningXor = 0;
  native_.WriteCoderStr("AB");
  native_.SendHexByte(0x10);
  EXPECT_EQ(native_.RunningXor, 'A' ^ 'B' ^ 0x10);
  EXPECT_TRUE(log_.isEmpty());
}

TEST_F(NativeLink, DebugTestJob) {
  ConnectTcp();
  native_.SendTestPsJob();
  const QByteArray text = "stoc 1  ";
  const QByteArray expected = "[0208010B]" + text.toHex().toUpper() + "04" + HexByte(Xor(text) ^ 4);
  ASSERT_TRUE(WaitUntil([&] { return encoder_.Wire().Received().size() >= expected.size(); }));
  EXPECT_EQ(encoder_.Wire().Received(), expected);
}

TEST_F(NativeLink, UdpAnswersCountOnlyFromTheEncoder) {
  ASSERT_TRUE(encoder_.Wire().ListenUdp(QHostAddress("127.0.0.2"), 0));
  const quint16 udpPort = encoder_.Wire().Port();
  port_.SetCommOnIp(true);
  port_.SetSocketProto(Tproto::protoUDP);
  port_.SetSocketAddress("127.0.0.2");
  port_.SetSocketPort(udpPort);
  port_.Open();
  ASSERT_TRUE(WaitUntil([this] { return port_.Active(); }));
  TwoWay();
  native_.Tries = 2;
  native_.TryIntervalMs = 300;

  // Another sender answers each try of the job frame as soon as the encoder has it, to the
  // bridge's port: not the encoder, so not an answer. The tries last a number of event passes
  // (hand-moved time), not a time the rogue answer might miss on a busy machine.
  QUdpSocket rogue;
  ASSERT_TRUE(rogue.bind(QHostAddress("127.0.0.3"), 0));
  int sent = 0;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, &rogue, [&] {
    if (rogue.writeDatagram("<0208010B>", QHostAddress("127.0.0.1"), udpPort) > 0) ++sent;
  });
  testsupport::HandTicks clock;
  EXPECT_EQ(native_.SendJob(PsJob("X")), TJobResult::TimedOut);
  EXPECT_EQ(sent, 2);
  QObject::disconnect(&encoder_, &SimEncoder::frameReceived, &rogue, nullptr);

  encoder_.SetAnswering(true);
  ASSERT_EQ(native_.SendJob(PsJob("Y")), TJobResult::Sent);
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 3 && encoder_.Jobs()[2].data.size() == 11; }));
}

}  // namespace
