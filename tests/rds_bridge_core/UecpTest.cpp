// The UECP RadioText frame, byte for byte and read back by a decoder written apart from the
// sender (table-driven CRC, its own unstuffing), and the frame on a real TCP connection.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <array>
#include <optional>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/u_relay.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimTransport.h"

namespace {

// Builds the expected frame bytes from a hex string so the tables can state whole frames.
QByteArray Hex(const char* hex) {
  return QByteArray::fromHex(hex);
}

// ---- the independent decoder -------------------------------------------------------------------

quint16 TableCrc(const QByteArray& bytes) {
  // Built once. Entry i is i in the high byte run through eight shift steps with polynomial
  // 0x1021, most significant bit first. The loop below can then handle a byte at a time,
  // independently of Crc16Uecp.
  static const auto table = [] {
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
      quint16 v = static_cast<quint16>(i << 8);
      for (int b = 0; b < 8; ++b) v = static_cast<quint16>((v << 1) ^ ((v & 0x8000) ? 0x1021 : 0));
      t[i] = v;
    }
    return t;
  }();
  // The register starts at 0xFFFF and the result is inverted. For "123456789" both implementations
  // must give 0xD64E.
  quint16 crc = 0xFFFF;
  for (char c : bytes)
    crc = static_cast<quint16>((crc << 8) ^ table[((crc >> 8) ^ static_cast<quint8>(c)) & 0xFF]);
  return static_cast<quint16>(crc ^ 0xFFFF);
}

// These are the fields read back from fixed offsets of the unstuffed frame: bytes 4, 5, 6 and 8,
// with the text from 9 on.
struct DecodedRt {
  quint8 mec, dsn, psn, firstByte;
  QByteArray text;
};

// Reads one frame; nothing when it is not a well-formed RadioText frame with a good CRC.
std::optional<DecodedRt> DecodeUecp(const QByteArray& frame) {
  // A frame must start with FE and end with FF. Those two bytes may appear nowhere else.
  if (frame.size() < 2 || quint8(frame.front()) != 0xFE || quint8(frame.back()) != 0xFF) return std::nullopt;
  QByteArray raw;
  for (qsizetype i = 1; i + 1 < frame.size(); ++i) {
    const quint8 b = quint8(frame[i]);
    if (b == 0xFE || b == 0xFF) return std::nullopt;  // never bare inside a frame
    if (b == 0xFD) {
      // FD followed by 0, 1 or 2 stands for FD, FE or FF; for example, FD 01 is read as FE. An FD
      // right before the end mark, or followed by a larger byte, rejects the frame.
      if (++i + 1 >= frame.size() || quint8(frame[i]) > 2) return std::nullopt;
      raw.append(char(0xFD + quint8(frame[i])));
    } else {
      raw.append(char(b));
    }
  }
  // The minimum is 9 header bytes plus 2 CRC bytes, so a frame with empty text still decodes.
  if (raw.size() < 11) return std::nullopt;
  const QByteArray covered = raw.left(raw.size() - 2);
  // The CRC is stored high byte first and covers everything between the marks except itself.
  const quint16 crc = quint16(quint8(raw[raw.size() - 2]) << 8 | quint8(raw[raw.size() - 1]));
  if (TableCrc(covered) != crc) return std::nullopt;
  const int mfl = quint8(covered[3]);
  // Byte 3 counts the bytes after it, and byte 7 counts the first byte plus the text. For 64 'x'
  // that is 73 - 4 = 69 (0x45) and 73 - 8 = 65 (0x41).
  if (mfl != covered.size() - 4) return std::nullopt;
  const int mel = quint8(covered[7]);
  if (mel != covered.size() - 8) return std::nullopt;
  return DecodedRt{quint8(covered[4]), quint8(covered[5]), quint8(covered[6]), quint8(covered[8]),
                   covered.mid(9)};
}

}  // namespace

TEST(UecpFrame, CrcCheckValue) {
  EXPECT_EQ(Crc16Uecp(reinterpret_cast<const quint8*>("123456789"), 9), 0xD64E);
  EXPECT_EQ(TableCrc("123456789"), 0xD64E);
}

TEST(UecpFrame, ByteForByte) {
  struct Case {
    const char* name;
    QString text;
    QByteArray frame;
  };
  const Case cases[] = {
      {"two letters", "AB", Hex("fe000000070a010003034142cef1ff")},
      // CRC 0xFE92: its high byte is stuffed.
      {"CRC byte 0xFE", "AA", Hex("fe000000070a010003034141fd0192ff")},
      {"64 spaces (the idle text)", QString(64, ' '),
       Hex("fe000000450a01004103") + QByteArray(64, ' ') + Hex("f9bdff")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hex strings are compared so a mismatch prints readable bytes.
    EXPECT_EQ(UecpRadioTextFrame(c.text).toHex(), c.frame.toHex());
  }
}

TEST(UecpFrame, DecodesBackWithStuffingAndCodePage) {
  struct Case {
    const char* name;
    QString text;
    QByteArray expectText;
  };
  const Case cases[] = {
      {"64 ASCII characters", QString(64, 'x'), QByteArray(64, 'x')},
      {"longer text is cut to 64", QString(70, 'y'), QByteArray(64, 'y')},
      {"bytes FD FE FF in the text", QString::fromUtf8("\xC3\xBD\xC3\xBE\xC3\xBF end"),
       Hex("fdfeff20656e64")},
      {"code page bytes", QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"), Hex("436166e92080")},
      {"character outside the code page",
       QString::fromUtf8("a\xE2\x86\x92"
                         "b"),
       "a?b"},
      {"empty text", QString(), QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray frame = UecpRadioTextFrame(c.text);
    const auto rt = DecodeUecp(frame);
    ASSERT_TRUE(rt.has_value()) << frame.toHex().constData();
    EXPECT_EQ(rt->mec, 0x0A);
    EXPECT_EQ(rt->dsn, 0x01);
    EXPECT_EQ(rt->psn, 0x00);
    EXPECT_EQ(rt->firstByte, 0x03);
    EXPECT_EQ(rt->text.toHex(), c.expectText.toHex());
  }
}

// 77 bytes is 1 start mark, 73 covered bytes, 2 CRC bytes and 1 end mark, with nothing stuffed.
// frame[4] and frame[8] are covered[3] and covered[7] shifted by the start mark. The all-FF text
// checks the worst case against 152 bytes.
TEST(UecpFrame, PlainSixtyFourCharacterTextIsSeventySevenBytes) {
  // Header and CRC (0x3036) of this text need no stuffing.
  const QByteArray frame = UecpRadioTextFrame(QString(64, 'x'));
  ASSERT_TRUE(DecodeUecp(frame));
  EXPECT_EQ(frame.size(), 77);
  EXPECT_EQ(quint8(frame[4]), 0x45);
  EXPECT_EQ(quint8(frame[8]), 0x41);
  EXPECT_EQ(frame.mid(74, 2).toHex(), "3036");
  // The worst case, every text byte stuffed, still fits the sender's 152 bytes.
  EXPECT_LE(UecpRadioTextFrame(QString(64, QChar(0xFF))).size(), 152);
}

TEST(UecpSender, WritesFramesOnlyToAnActivePort) {
  SimTransport encoder;
  ASSERT_TRUE(encoder.ListenTcp());
  TMycomm port;
  // The relay sends through the port passed to it. Send_RT returns false while the port is not
  // active.
  T_SatRelay relay;

  // Not connected yet: the frame is built and dropped, and the sender told so.
  EXPECT_FALSE(relay.Send_RT(port, "dropped"));

  port.SetCommOnIp(true);
  port.SetSocketProto(Tproto::protoTCP);
  port.SetSocketAddress("127.0.0.1");
  port.SetSocketPort(encoder.Port());
  port.Open();
  // Waits until the port reports active and the listener sees the client before anything is sent.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return port.Active() && encoder.HasClient(); }));

  EXPECT_TRUE(relay.Send_RT(port, "Anna Blue - Summer Rain"));
  // StopHandleRT also sends its idle text as one RadioText frame. The listener must receive the
  // three frames back to back in call order.
  relay.StopHandleRT(port, QString(64, ' '));  // the default idle text
  relay.StopHandleRT(port, "Radio Idle");
  const QByteArray expected = UecpRadioTextFrame("Anna Blue - Summer Rain") +
                              UecpRadioTextFrame(QString(64, ' ')) + UecpRadioTextFrame("Radio Idle");
  ASSERT_TRUE(testsupport::WaitUntil([&] { return encoder.Received().size() >= expected.size(); }));
  EXPECT_EQ(encoder.Received().toHex(), expected.toHex());
}
