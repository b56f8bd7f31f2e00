// The dynamic-PS sequence step by step, one call per second as the main timer makes them.
#include <gtest/gtest.h>

#include "rds_bridge/core/DynamicPs.h"

namespace {

// One second's send: the text, the duration byte and the flags byte. An empty entry means nothing
// was sent that second.
struct Sent {
  QByteArray text;
  int duration;
  int flags;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{\"" << s.text.toStdString() << "\", " << s.duration << ", " << s.flags << "}";
}

// ps is built from syncState, artist and title and later sees the test's changes to them. These
// members are declared before ps, so they exist when ps is constructed.
struct Rig {
  int syncState = 0;
  QString artist, title;
  TDynamicPs ps{syncState, artist, title};
  std::vector<Sent> sent;  // one entry per second; {} when nothing was sent
  int syncStarts = 0;
  QString label;

  Rig(const QString& a, const QString& t) : artist(a), title(t) {
    ps.SendDynPS = [this](const QByteArray& text, quint8 duration, quint8 flags) {
      // Seconds pushes an empty entry before each HandlePs, so a send fills that second's entry.
      sent.back() = {text, duration, flags};
      return true;
    };
    ps.SendSyncStart = [this] { ++syncStarts; };
    ps.ShowPs = [this](const QString& s) { label = s; };
  }
  void Seconds(int n, const TBridgeSettings& s) {
    for (int i = 0; i < n; ++i) {
      sent.push_back({});
      ps.HandlePs(s);
    }
  }
};

}  // namespace

// Centered "GH" gets 3 blanks before and 3 after. "\x01x" gives 3 before and 4 after, since the
// control character is dropped. PsDuration doubles the seconds, caps the result at 255 and gives 0
// for negatives.
TEST(DynamicPs, FormatsTheEightCharacters) {
  EXPECT_EQ(FormatPsText("ABC DEF", false, true), "ABC DEF ");
  EXPECT_EQ(FormatPsText("GH", false, true), "   GH   ");
  EXPECT_EQ(FormatPsText("GH", false, false), "GH      ");
  EXPECT_EQ(FormatPsText("abcdefghij", true, false), "ABCDEFGH");
  EXPECT_EQ(FormatPsText("\x01x", false, true), "   x    ");
  EXPECT_EQ(PsJobData("ABCDEFGH", 4, 0), QByteArray("ABCDEFGH\x04\x00\x0C", 11));
  EXPECT_EQ(PsDuration(200), 255);
  EXPECT_EQ(PsDuration(3), 6);
  EXPECT_EQ(PsDuration(-1), 0);
}

// The last artist word and the first title word are joined by the separator. The 11-character
// "Blue-Summer" then scrolls one character per second over 11 - 8 + 1 = 4 sends. With nothing to
// repeat, the sequence stops after "Rain".
TEST(DynamicPs, WordsGroupsAndScrolling) {
  TBridgeSettings s;
  s.ScrollSpeed = 1;
  s.WordSpeed = 1;
  s.BlankDuration = 0;
  Rig rig("Anna Blue", "Summer Rain");
  rig.ps.StartHandlePs(s);
  EXPECT_EQ(rig.ps.Words(), QStringList({"Anna", "Blue-Summer", "Rain"}));
  rig.Seconds(7, s);
  const std::vector<Sent> expected = {{"Anna", 2, 0},
                                      {"Blue-Sum", 2, 0},
                                      {"lue-Summ", 2, 0},
                                      {"ue-Summe", 2, 0},
                                      {"e-Summer", 2, 0},
                                      {"Rain", 2, 0},
                                      {}};
  EXPECT_EQ(rig.sent, expected);
  // No repetition and no blank: the sequence ends with the words.
  EXPECT_FALSE(rig.ps.Running());
  EXPECT_EQ(rig.label, "No Dynamic PSN now");
}

// A word goes out every two seconds, then an 8-space blank with flag 1 and duration 6 (from
// BlankDuration 3). The words start again three seconds after the blank.
TEST(DynamicPs, TimingBlankAndRepetition) {
  TBridgeSettings s;  // word and scroll 2 s, blank 1 s with the reset flag
  s.RepetitionDelay = 3;
  s.BlankDuration = 3;
  Rig rig("ABC DEF", "GH");
  s.PSNSeparator = "/";
  rig.ps.StartHandlePs(s);
  EXPECT_EQ(rig.ps.Words(), QStringList({"ABC", "DEF/GH"}));
  rig.Seconds(12, s);
  const std::vector<Sent> expected = {{"ABC", 4, 0}, {}, {"DEF/GH", 4, 0}, {}, {"        ", 6, 1}, {}, {},
                                      {"ABC", 4, 0}, {}, {"DEF/GH", 4, 0}, {}, {"        ", 6, 1}};
  EXPECT_EQ(rig.sent, expected);
  EXPECT_EQ(rig.syncStarts, 0);
}

// The duration 4 comes from the default ScrollSpeed of 2, while WordSpeed 1 gives one send per
// second. A word of exactly 8 characters goes out whole, unscrolled.
TEST(DynamicPs, AnEightCharacterWordIsNotScrolled) {
  TBridgeSettings s;
  s.WordSpeed = 1;
  s.BlankDuration = 0;
  Rig rig("", "ABCDEFGH IJ");
  rig.ps.StartHandlePs(s);
  rig.Seconds(3, s);
  const std::vector<Sent> expected = {{"ABCDEFGH", 4, 0}, {"IJ", 4, 0}, {}};
  EXPECT_EQ(rig.sent, expected);
}

TEST(DynamicPs, WordsThatFillExactlyEightCharactersGoOutTogether) {
  TBridgeSettings s;
  s.WordSpeed = 1;
  s.ScrollSpeed = 1;
  s.BlankDuration = 0;
  Rig rig("", "ABC DEFG HIJKLMNOP");
  // "ABC DEFG" fills the eight characters together with its blank, so the two words go out as one
  // send.
  rig.ps.StartHandlePs(s);
  rig.Seconds(4, s);
  // Nine characters scroll by one.
  const std::vector<Sent> expected = {{"ABC DEFG", 2, 0}, {"HIJKLMNO", 2, 0}, {"IJKLMNOP", 2, 0}, {}};
  EXPECT_EQ(rig.sent, expected);
}

// With SyncStart on and a two-way link, starting sends a sync start and clears syncState. The
// rebuild one second before the repeat picks up the new title and sends a second sync start.
TEST(DynamicPs, SyncStartRebuildsOneSecondBeforeTheRepeat) {
  TBridgeSettings s;
  s.WordSpeed = 1;
  s.BlankDuration = 0;
  s.RepetitionDelay = 2;
  s.SyncStart = true;
  s.Unidirectional_Link = false;
  Rig rig("A", "B");
  rig.syncState = 2;
  rig.ps.StartHandlePs(s);
  EXPECT_EQ(rig.syncStarts, 1);
  EXPECT_EQ(rig.syncState, 0);  // a two-way link waits for the encoder's pulse again
  rig.syncState = 2;
  rig.Seconds(2, s);  // "A-B", then the end of the words
  rig.title = "C";    // a new item arrived meanwhile: the restart takes it
  rig.Seconds(1, s);  // countdown 2 -> 1: rebuilt, sync start sent
  EXPECT_EQ(rig.syncStarts, 2);
  EXPECT_EQ(rig.ps.Words(), QStringList({"A-C"}));
  rig.Seconds(1, s);
  EXPECT_EQ(rig.sent.back(), (Sent{"A-C", 4, 0}));
}

// 200 seconds doubled exceeds 255, so the duration byte is capped at 255.
TEST(DynamicPs, LongSpeedsGiveTheLargestDuration) {
  TBridgeSettings s;
  s.ScrollSpeed = 200;
  s.WordSpeed = 200;
  Rig rig("X", "");
  rig.ps.StartHandlePs(s);
  rig.Seconds(1, s);
  EXPECT_EQ(rig.sent.back(), (Sent{"X", 255, 0}));
}
