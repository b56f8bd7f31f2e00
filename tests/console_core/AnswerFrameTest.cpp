// The answer frame check and the hex reader of the decoder.
#include <gtest/gtest.h>

#include "console/core/device/AnswerFrame.h"
#include "device_comm/u_comm.h"
#include "tests/sim/SimDevice.h"

namespace {

struct FrameCase {
  const char* name;
  QByteArray text;
  bool accepted;
};

TEST(AnswerFrame, CheckAcceptsOnlyWholeFramesWithTheirXor) {
  const QByteArray good = SimDevice::AnswerFrame(
      "010400"
      "0150");
  QByteArray lowerCase = good;
  lowerCase.replace(good.size() - 3, 2, good.mid(good.size() - 3, 2).toLower());
  QByteArray badXor = good;
  badXor[badXor.size() - 2] = badXor[badXor.size() - 2] == '0' ? '1' : '0';
  // The check covers "<": a frame whose digits were made over the body only fails.
  const QByteArray body = "010400";
  const QByteArray checkWithoutBracket = "<" + body + HexByte(XorChecksum(body)) + ">";
  const FrameCase cases[] = {
      {"good", good, true},
      {"lower-case check digits", lowerCase, true},
      {"bad check", badXor, false},
      {"check without the opening bracket", checkWithoutBracket, false},
      {"no closing bracket", good.left(good.size() - 1), false},
      {"garbage before the frame", "zz" + good, false},
      {"two frames in one text", good + good, false},
      {"operation not hex", SimDevice::AnswerFrame("0G0400"), false},
      {"type not hex", SimDevice::AnswerFrame("01x400"), false},
      {"empty", "", false},
      {"brackets only", "<>", false},
      {"check only", "<3C>", false},
  };
  for (const FrameCase& c : cases) {
    const std::optional<TAnswerHead> head = CheckAnswerFrame(c.text);
    EXPECT_EQ(head.has_value(), c.accepted) << c.name;
  }
  const std::optional<TAnswerHead> head = CheckAnswerFrame(SimDevice::AnswerFrame("02F00000"));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->Operation, 2);
  EXPECT_EQ(head->Type, 0xF0);
}

TEST(AnswerFrame, HexToBufferStopsAtTheFirstPairThatIsNotHex) {
  quint8 buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_TRUE(HexToBuffer("<0101A5ff10>", 6, buf, 3));
  EXPECT_EQ(buf[0], 0xA5);
  EXPECT_EQ(buf[1], 0xFF);
  EXPECT_EQ(buf[2], 0x10);

  quint8 part[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_FALSE(HexToBuffer("<01011234>", 6, part, 4));  // the third pair is "4>"
  EXPECT_EQ(part[0], 0x12);
  EXPECT_EQ(part[1], 0x34);
  EXPECT_EQ(part[2], 0xEE);

  // A pair cut short by the end of the text is read as its one digit; beyond the end fails.
  quint8 tail[2] = {0, 0};
  EXPECT_TRUE(HexToBuffer("ABC", 2, tail, 1));
  EXPECT_EQ(tail[0], 0xBC);
  EXPECT_TRUE(HexToBuffer("ABC", 3, tail, 1));
  EXPECT_EQ(tail[0], 0x0C);
  EXPECT_FALSE(HexToBuffer("ABC", 4, tail, 1));

  quint8 none = 0x77;
  EXPECT_FALSE(HexToBuffer("<0101AA>", 6, &none, 0));
  EXPECT_EQ(none, 0x77);
}

}  // namespace
