// The bridge's waits and its quoted splitter.
#include <gtest/gtest.h>
#include <QTimer>

#include "rds_bridge/core/T_Utils.h"
#include "tests/common/TestSupport.h"

namespace {

// One split case: the separator characters, the blank characters, the text, and the items expected
// from it.
struct SplitCase {
  const char* name;
  QByteArray separators;
  QByteArray white;
  QString text;
  QStringList items;
};

TEST(SplitQuoted, Cases) {
  // Double quotes protect separators up to the closing quote or the end of the text. Blanks are
  // skipped only before an item. Line breaks and NUL cut whatever the separators are, and empty
  // items are never produced.
  const SplitCase cases[] = {
      {"dynamic PS words",
       " ,.",
       " ",
       "Blue Moon Rising, Part Two.",
       {"Blue", "Moon", "Rising", "Part", "Two"}},
      {"quoted stretch keeps its separators and quotes",
       " ,.",
       " ",
       "A \"b, c.\" d",
       {"A", "\"b, c.\"", "d"}},
      {"commands keep inner spaces", ";", " ", "TA ON;RT+ STOP", {"TA ON", "RT+ STOP"}},
      {"leading separator and blanks", ";", " ", ";TA ON; ;RT+ STOP", {"TA ON", "RT+ STOP"}},
      {"consecutive separators give no empty items", ";", " ", ";;Song;;Artist", {"Song", "Artist"}},
      {"trailing blanks stay, leading are skipped", ";", " ", "  Song ;Artist", {"Song ", "Artist"}},
      {"unclosed quote runs to the end", ";", " ", "a;\"b;c", {"a", "\"b;c"}},
      {"line breaks always cut", ";", " ", "a\r\nb", {"a", "b"}},
      {"word-filter line split at 0xFF",
       "\xFF",
       " ",
       QStringLiteral("feat.\u00ffReplace with\u00ff ft"),
       {"feat.", "Replace with", "ft"}},
      {"characters above 0xFF never cut",
       "\xFF",
       " ",
       QStringLiteral("a\u01ffb"),
       {QStringLiteral("a\u01ffb")}},
      {"apostrophe is ordinary", " ", " ", "it's 'a b'", {"it's", "'a", "b'"}},
      {"NUL ends the text", ";", " ", QString("a;b") + QChar(0) + "c", {"a", "b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts with "kept" to show that SplitQuoted appends instead of replacing, and that
    // it returns the number of items it added.
    QStringList items{"kept"};
    EXPECT_EQ(SplitQuoted(c.separators, c.white, c.text, &items), c.items.size());
    EXPECT_EQ(items, QStringList{"kept"} + c.items);
  }
}

TEST(SplitQuoted, EmptyTextOrNoListAddsNothing) {
  QStringList items;
  EXPECT_EQ(SplitQuoted(";", " ", QString(), &items), 0);
  EXPECT_EQ(SplitQuoted(";", " ", "", &items), 0);
  // A null list adds nothing and gives 0, even for text that has items.
  EXPECT_EQ(SplitQuoted(";", " ", "a;b", nullptr), 0);
  EXPECT_EQ(SplitQuoted(";", " ", " ; ;", &items), 0);
  EXPECT_TRUE(items.isEmpty());
}

// An empty test function makes the wait return false without handling any events. The zero-delay
// timer therefore runs only during the later wait.
TEST(WaitForCondition, UnassignedTestReturnsAtOnceHandlingNothing) {
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  EXPECT_FALSE(WaitForCondition(1000, {}));
  EXPECT_FALSE(ran);
  WaitForCondition(0, [] { return false; });
  EXPECT_TRUE(ran);
}

TEST(WaitForCondition, TrueTestEndsAfterOnePassAndLateTestTimesOut) {
  // The wait's time on a count the test moves: every look at it 25 ms later.
  testsupport::HandTicks clock;
  int calls = 0;
  // A test that holds on its first look ends the wait after one call, well before the timeout on
  // the hand-moved clock.
  EXPECT_TRUE(WaitForCondition(5000, [&calls] { return ++calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_LT(clock.Now(), 5000u);

  bool flag = false;
  QTimer::singleShot(50, [&flag] { flag = true; });
  // The wait handles events while it waits, which lets the 50 ms timer set the flag.
  EXPECT_TRUE(WaitForCondition(5000, [&flag] { return flag; }));

  const quint32 start = clock.Now();
  EXPECT_FALSE(WaitForCondition(100, [] { return false; }));
  // A test that never holds returns false only after at least the full 100 ms of the hand-moved
  // clock.
  EXPECT_GE(clock.Now() - start, 100u);
}

// With a timeout of 0, the pending zero-delay timer runs before the single look at the test, so
// that one call already sees the flag set.
TEST(WaitForCondition, TimeoutOfZeroHandlesTheMessagesThenAsksTheTest) {
  bool flag = false;
  QTimer::singleShot(0, [&flag] { flag = true; });
  int calls = 0;
  EXPECT_TRUE(WaitForCondition(0, [&] {
    ++calls;
    return flag;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(WaitForCondition(0, [] { return false; }));
}

}  // namespace
