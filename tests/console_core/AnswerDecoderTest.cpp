// The answer decoder: frame checks, routing by item type into the records, the item reader's
// flag, the countdown, device indexes that do not fit, and the passcode answer. The last tests
// run whole reads against the simulated device over loopback TCP.
#include <gtest/gtest.h>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "console/core/AnswerDecoder.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"
#include "tests/sim/SimTransport.h"

using testsupport::WaitUntil;

namespace {

QByteArray Frame(int type, int index, const QByteArray& data) {
  return SimDevice::AnswerFrame("01" + HexByte(type) + HexByte(index) + data.toHex().toUpper());
}

class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    decoder.OnProgress = [this](int p) { progress << p; };
    decoder.OnInfo = [this](const QByteArray& t) { infos << t; };
    decoder.OnAfList = [this](int i) { afLists << i; };
    decoder.OnPsName = [this](int i, const QString& t, int d) {
      ps << QString("%1:%2:%3").arg(i).arg(t).arg(d);
    };
    decoder.OnRadioText = [this](int i, const QString& t, int d) {
      rt << QString("%1:%2:%3").arg(i).arg(t).arg(d);
    };
    decoder.OnFlags = [this](const TFlagsView& f) { flags << f; };
    decoder.OnFlagsShort = [this](bool on) { shortFlags << on; };
    decoder.OnPassCodeRefused = [this] { ++refusals; };
    decoder.CurrentPassCode = [] { return 1234; };
  }
  void Await(int type, int index) {
    getter.SetItemGetType(type);
    getter.SetItemGetNumber(index);
    getter.SetItemGetStatus(false);
  }

  TConsoleState state;
  TGetter getter;
  TMycomm comm;
  TAnswerDecoder decoder{state, getter, comm};
  QList<int> progress;
  QList<QByteArray> infos;
  QList<int> afLists;
  QStringList ps, rt;
  QList<TFlagsView> flags;
  QList<bool> shortFlags;
  int refusals = 0;
};

TEST_F(DecoderTest, AwaitedItemIsFlaggedAndALaterOtherAnswerDoesNotUndoIt) {
  Await(itPsName, 3);
  decoder.Decode(Frame(itPsName, 2, simdata::PsItem(2)));
  EXPECT_FALSE(getter.ItemGetStatus());
  decoder.Decode(Frame(itPsName, 3, simdata::PsItem(3)));
  EXPECT_TRUE(getter.ItemGetStatus());
  decoder.Decode(Frame(itMeters, 0, QByteArray(25, '\0')));
  decoder.Decode(Frame(itPsName, 4, simdata::PsItem(4)));
  EXPECT_TRUE(getter.ItemGetStatus());

  // A read without index takes any answer of its type.
  Await(itSetup, -1);
  decoder.Decode(Frame(itSetup, 0x37, simdata::SetupItem()));
  EXPECT_TRUE(getter.ItemGetStatus());
  EXPECT_EQ(ToBytes(state.SystemSetup), simdata::SetupItem());
}

TEST_F(DecoderTest, EveryDataAnswerCountsDownAndDrivesTheProgress) {
  state.ItemsToRead = 24;
  decoder.Decode(Frame(itPsName, 0, simdata::PsItem(0)));
  decoder.Decode(Frame(itRadioText, 1, simdata::RadioTextItem(1)));
  decoder.Decode(Frame(itDynamicPs, 0, "xyz"));  // types 5..8: counted, nothing else
  decoder.Decode(Frame(itAfList, 5, simdata::AfListItem(5)));
  EXPECT_EQ(state.ItemsToRead, 20);
  EXPECT_EQ(progress, (QList<int>{95, 91, 83}));  // 23, 22, 20 of 24
  EXPECT_EQ(ps, QStringList{"0:RADIO 1 :3"});
  EXPECT_EQ(
      rt, QStringList{"1:" + QString("Now on air: programme 2 - news, music and traffic").leftJustified(64) +
                      ":2"});
  EXPECT_EQ(afLists, QList<int>{5});
  EXPECT_EQ(ToBytes(state.AfLists[5].Item()), simdata::AfListItem(5));

  // Polled answers count down too; the bar does not go below 0.
  state.ItemsToRead = 0;
  decoder.Decode(Frame(itPreset, 1, simdata::PresetItem(1)));
  EXPECT_EQ(state.ItemsToRead, -1);
  EXPECT_EQ(progress.last(), 0);
}

TEST_F(DecoderTest, ShortAndLongAnswers) {
  const QByteArray af = simdata::AfListItem(3);
  state.AfLists[3].CountCode = 0x11;
  Await(itAfList, 3);
  decoder.Decode(Frame(itAfList, 3, af.left(25)));
  EXPECT_TRUE(getter.ItemGetStatus());  // the item arrived, but the list stays as it was
  EXPECT_EQ(state.AfLists[3].CountCode, 0x11);
  // With 26 data bytes the check digits are read as byte 26.
  const QByteArray frame26 = Frame(itAfList, 3, af.left(26));
  decoder.Decode(frame26);
  EXPECT_EQ(state.AfLists[3].CountCode, static_cast<quint8>(af[0]));
  EXPECT_EQ(state.AfLists[3].CheckByte, frame26.mid(frame26.size() - 3, 2).toInt(nullptr, 16));

  // PS bytes A, B and zeros show as "AB"; a longer answer is cut to its record.
  decoder.Decode(Frame(itPsName, 7, QByteArray("AB\0\0\0\0\0\0\x05\0\0\0\0", 13) + "extra"));
  EXPECT_EQ(ps.last(), "7:AB:5");
}

TEST_F(DecoderTest, IndexesThatDoNotFitAreDropped) {
  state.ItemsToRead = 5;
  Await(itPreset, 5);
  decoder.Decode(Frame(itPreset, 0x85, simdata::PresetItem(5)));  // bit 7 set: slot 5
  EXPECT_EQ(ToBytes(state.Presets[5]), simdata::PresetItem(5));
  EXPECT_FALSE(getter.ItemGetStatus());  // index 0x85 is not the awaited 5
  EXPECT_EQ(state.ItemsToRead, 4);

  const struct {
    int type;
    int index;
  } outside[] = {{itAfList, 24}, {itPsName, 0x18}, {itRadioText, 0xFF}, {itPreset, 20}, {itPreset, 0x94}};
  for (const auto& c : outside) {
    Await(c.type, c.index);
    decoder.Decode(Frame(c.type, c.index, QByteArray(69, '\x41')));
    EXPECT_FALSE(getter.ItemGetStatus()) << c.type << " " << c.index;
  }
  EXPECT_EQ(state.ItemsToRead, 4);
  EXPECT_TRUE(ps.isEmpty());
  EXPECT_TRUE(rt.isEmpty());
  EXPECT_TRUE(afLists.isEmpty());
}

TEST_F(DecoderTest, FlagsFullAndShortForm) {
  decoder.Decode(Frame(itFlags, 0, simdata::FlagsItem()));
  ASSERT_EQ(flags.size(), 1);
  const TFlagsView& f = flags[0];
  EXPECT_EQ(f.PiText, "5001");
  EXPECT_EQ(f.Pty, 10);
  EXPECT_EQ(f.StationId, "VX RADIO 101.7  ");
  EXPECT_TRUE(f.RdsEnabled && f.RtEnabled && f.MusicSpeech && f.Tp && f.Stereo && f.RdsMute);
  EXPECT_FALSE(f.Ta || f.ArtificialHead || f.Compressed);

  decoder.Decode(Frame(itFlags, 1, QByteArray("\x01\0\0", 3)));
  EXPECT_EQ(shortFlags, QList<bool>{true});
  EXPECT_EQ(flags.size(), 1);

  // A programme type beyond the list is not passed on as a list index.
  QByteArray odd = simdata::FlagsItem();
  odd[3] = 40;
  decoder.Decode(Frame(itFlags, 0, odd));
  EXPECT_EQ(flags.last().Pty, -1);
}

TEST_F(DecoderTest, PassCodeAnswers) {
  decoder.Decode(SimDevice::AnswerFrame("02F00005"));  // first byte 0: accepted
  EXPECT_TRUE(state.PassCodeAnswered);
  EXPECT_EQ(state.AcceptedPassCode, 1234);
  EXPECT_EQ(refusals, 0);

  state.PassCodeAnswered = false;
  decoder.Decode(SimDevice::AnswerFrame("02F00100"));
  EXPECT_TRUE(state.PassCodeAnswered);
  EXPECT_EQ(state.PassCodeResult[0], 1);
  EXPECT_EQ(state.AcceptedPassCode, -1);
  EXPECT_EQ(refusals, 1);

  // Other operations, and operation 02 of another type, are dropped.
  state.PassCodeAnswered = false;
  state.ItemsToRead = 3;
  decoder.Decode(SimDevice::AnswerFrame("02040000"));
  decoder.Decode(SimDevice::AnswerFrame("03F00000"));
  decoder.Decode(SimDevice::AnswerFrame("F0F00000"));
  EXPECT_FALSE(state.PassCodeAnswered);
  EXPECT_EQ(state.ItemsToRead, 3);
}

TEST_F(DecoderTest, InformationAnswersGoToTheirHandler) {
  Await(itInfo, 0);
  const QByteArray frame = Frame(itInfo, 0, simdata::PresetProcessor().Bytes());
  decoder.Decode(frame);
  EXPECT_TRUE(getter.ItemGetStatus());
  EXPECT_EQ(infos, QList<QByteArray>{frame});
}

// Whole reads: the decoder on the receive-flag event of a connection to the simulated device.
class DecoderReadTest : public DecoderTest {
 protected:
  void SetUp() override {
    DecoderTest::SetUp();
    ASSERT_TRUE(device.Wire().ListenTcp());
    simdata::Fill(device, simdata::PresetProcessor().Bytes());
    comm.SetCommOnIp(true);
    comm.SetSocketAddress("127.0.0.1");
    comm.SetSocketPort(device.Wire().Port());
    comm.SetEventChar('>');
    comm.SetMonitorEvents(commevent::kRxFlag);
    comm.OnRxFlag = [this](QObject*) { decoder.Decode(comm.ReadText()); };
    comm.Open();
    ASSERT_TRUE(WaitUntil([&] { return comm.Active() && device.Wire().HasClient(); }));
    getter.SetItemWaitTimeMilliSecs(400);
  }
  int RequestsFor(int type, int index) const {
    return static_cast<int>(device.Commands().count(FrameCommand("01" + HexByte(type) + HexByte(index))));
  }

  SimDevice device;
};

TEST_F(DecoderReadTest, APolledAnswerRightBehindTheAwaitedOneCostsNoRepeat) {
  const QByteArray meters = Frame(itMeters, 0, QByteArray(25, '\0'));
  device.SetAnswerRewrite([&](const QByteArray& f) { return f + meters; });
  ASSERT_TRUE(getter.GetItem(comm, {}, itAfList, 24));
  EXPECT_EQ(device.Commands().size(), 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(ToBytes(state.AfLists[i].Item()), simdata::AfListItem(i)) << i;
}

TEST_F(DecoderReadTest, BadChecksWrongLengthsAndNoiseAreIgnoredWithoutHarm) {
  int answer = 0;
  device.SetAnswerRewrite([&](const QByteArray& f) -> QByteArray {
    switch (answer++) {
      case 2: {  // a bad check
        QByteArray bad = f;
        bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
        return bad;
      }
      case 5:
        return f + "\r\n#noise";  // noise between frames: the next frame is lost once
      case 9:
        return f.left(20) + f.right(3);  // cut short, wrong check
      default:
        return f;
    }
  });
  ASSERT_TRUE(getter.GetItem(comm, {}, itPsName, 12));
  EXPECT_EQ(RequestsFor(itPsName, 2), 2);
  EXPECT_EQ(RequestsFor(itPsName, 4), 1);
  EXPECT_EQ(RequestsFor(itPsName, 5), 2);
  EXPECT_EQ(RequestsFor(itPsName, 7), 2);
  EXPECT_EQ(device.Commands().size(), 15);
  EXPECT_EQ(ps.size(), 12);
  EXPECT_EQ(ps[6], "6:RADIO 7 :5");
}

// Only the serial port can fall behind: there 70 % of its receive buffer waiting makes the
// decoder purge and drop; on a socket the same backlog changes nothing.
TEST(DecoderBacklog, GuardPurgesAndDropsOnTheSerialPathOnly) {
  for (const bool serial : {true, false}) {
    SCOPED_TRACE(serial ? "serial" : "TCP");
    QTemporaryDir dir;
    SimTransport wire;
    TMycomm comm;
    if (serial) {
      QDir(dir.path()).mkdir("comports");
      ASSERT_TRUE(wire.OpenPty(dir.filePath("comports/COM7")));
      comm.SetPortsFolder(dir.path());
      comm.SetPortNum(7);
    } else {
      ASSERT_TRUE(wire.ListenTcp());
      comm.SetCommOnIp(true);
      comm.SetSocketAddress("127.0.0.1");
      comm.SetSocketPort(wire.Port());
    }
    comm.SetMonitorEvents(0);  // let bytes pile up unread
    comm.Open();
    ASSERT_TRUE(WaitUntil([&] { return comm.Active() && (serial || wire.HasClient()); }));
    TConsoleState state;
    TGetter getter;
    TAnswerDecoder decoder(state, getter, comm);
    int shown = 0;
    decoder.OnFlags = [&](const TFlagsView&) { ++shown; };
    getter.SetItemGetType(itFlags);
    getter.SetItemGetNumber(0);

    wire.Send(QByteArray(3000, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return comm.ReadBufUsed() >= 3000; }));
    decoder.Decode(Frame(itFlags, 0, simdata::FlagsItem()));
    EXPECT_EQ(getter.ItemGetStatus(), !serial);
    EXPECT_EQ(shown, serial ? 0 : 1);
    EXPECT_EQ(comm.ReadBufUsed(), serial ? 0 : 3000);
    if (!serial) continue;
    // Up to 70 % of the buffer waiting does not stop the decoder.
    wire.Send(QByteArray(2867, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return comm.ReadBufUsed() >= 2867; }));
    decoder.Decode(Frame(itFlags, 0, simdata::FlagsItem()));
    EXPECT_TRUE(getter.ItemGetStatus());
    EXPECT_EQ(shown, 1);
  }
}

}  // namespace

// A refused passcode purges what was received up to its answer, not what follows it: a PS answer
// right behind the refusal is decoded however the stream was cut into datagrams.
TEST_F(DecoderTest, TheAnswerBehindARefusedPassCodeSurvivesItsPurgeHoweverTheStreamIsCut) {
  SimTransport wire;
  ASSERT_TRUE(wire.ListenUdp(QHostAddress("127.0.0.2"), 0));
  comm.SetCommOnIp(true);
  comm.SetSocketProto(Tproto::protoUDP);
  comm.SetSocketAddress("127.0.0.2");
  comm.SetSocketPort(wire.Port());
  comm.SetEventChar('>');
  comm.SetMonitorEvents(commevent::kRxFlag);
  comm.OnRxFlag = [this](QObject*) { decoder.Decode(comm.ReadText()); };
  comm.Open();
  ASSERT_TRUE(comm.Active());
  comm.WriteText("hello");  // the device answers where this came from
  ASSERT_TRUE(WaitUntil([&] { return wire.HasClient(); }));

  const QByteArray refusal = "<02F0010049>";
  const QByteArray psAnswer = Frame(itPsName, 4, QByteArray("RADIO 5 ") + QByteArray(5, '\0'));
  const QByteArray stream = refusal + psAnswer;
  const struct {
    const char* name;
    QList<QByteArray> datagrams;
  } cases[] = {
      {"one datagram", {stream}},
      {"cut after the refusal", {refusal, psAnswer}},
      {"cut inside the refusal and inside the answer", {stream.left(5), stream.mid(5, 12), stream.mid(17)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ps.clear();
    refusals = 0;
    for (const QByteArray& d : c.datagrams) wire.Send(d);  // all sent before any is received
    ASSERT_TRUE(WaitUntil([&] { return refusals == 1 && !ps.isEmpty(); }));
    EXPECT_EQ(ps, QStringList{"4:RADIO 5 :0"});
    EXPECT_EQ(state.AcceptedPassCode, -1);
  }
}
