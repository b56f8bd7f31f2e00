/*
 * Table tests of ApplyPassRules, which rewrites a TPassItem's title, artist, command string and
 * Skip flag from the bridge settings and whether a traffic announcement is running. The file also
 * tests the helpers that split a command string and map each piece to a TFeedCommand. Each Case
 * holds the settings, the TA state, the input item and the whole expected item. The loop copies
 * the input, applies the rules in place and compares all four fields.
 */
#include <gtest/gtest.h>

#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/NowPlayingRules.h"

namespace {

struct Case {
  const char* name;
  TBridgeSettings settings;
  bool taRunning;
  TPassItem in;
  TPassItem out;
};

// Old mode is layout ftXautomationFm with Compatible set. In the cases, titles "*", "-" and "TA
// ON" become RT+ or TA commands, compared case for case, and the item is emptied and skipped.
TBridgeSettings OldMode() {
  TBridgeSettings s;
  s.FileType = ftXautomationFm;
  s.Compatible = true;
  return s;
}

// Enables TA with the trigger word "Traffic". The cases show the match ignoring case and also
// checking the artist. hide decides whether a matching item is emptied and skipped or kept.
TBridgeSettings Trigger(int fileType, bool hide) {
  TBridgeSettings s;
  s.FileType = fileType;
  s.EnableTA = true;
  s.TaTrigger = "Traffic";
  s.HideTrafficTitle = hide;
  return s;
}

}  // namespace

TEST(NowPlayingRules, CommandStringsOfAPass) {
  TBridgeSettings raw;
  raw.FileType = ftRawText;
  TBridgeSettings triggerOff = Trigger(ftRawText, true);
  // The trigger stays configured but EnableTA is off. The case below shows a running TA is still
  // ended with TA OFF.
  triggerOff.EnableTA = false;
  // Commands added by the rules are joined with ';'. Trigger commands start with ';' even when the
  // input string is empty, so an empty input plus TA ON gives ";TA ON". An empty item appends RT+
  // STOP and sets Skip. For example, "TA ON" becomes "TA ON;RT+ STOP".
  const Case cases[] = {
      {"plain item", raw, false, {"Song", "Band", ""}, {"Song", "Band", "", false}},
      {"empty item stops RT+", raw, false, {"", "", ""}, {"", "", "RT+ STOP", true}},
      {"empty item after a command", raw, false, {"", "", "TA ON"}, {"", "", "TA ON;RT+ STOP", true}},
      {"old mode pause title", OldMode(), false, {"*", "", ""}, {"", "", "RT+ PAUSE;RT+ STOP", true}},
      {"old mode stop title", OldMode(), false, {"-", "", "TA ON"}, {"", "", "RT+ STOP;RT+ STOP", true}},
      {"old mode TA ON title",
       OldMode(),
       false,
       {"TA ON", "", ""},
       {"", "", "RT+ STOP;TA ON;RT+ STOP", true}},
      {"old mode short item while TA runs",
       OldMode(),
       true,
       {"x", "Band", ""},
       {"", "", "RT+ STOP;TA OFF;RT+ STOP", true}},
      {"old mode full item while TA runs",
       OldMode(),
       true,
       {"Song", "Band", "RT+ PAUSE"},
       {"Song", "Band", "TA OFF", false}},
      {"old mode full item",
       OldMode(),
       false,
       {"Song", "Band", "RT+ PAUSE"},
       {"Song", "Band", "RT+ PAUSE", false}},
      {"old mode comparisons are exact",
       OldMode(),
       false,
       {"ta on", "", ""},
       {"", "", "RT+ STOP;RT+ STOP", true}},
      {"trigger hides the item",
       Trigger(ftRawText, true),
       false,
       {"TRAFFIC", "News", ""},
       {"", "", ";TA ON;RT+ STOP", true}},
      {"trigger keeps the item",
       Trigger(ftRawText, false),
       false,
       {"traffic", "News", ""},
       {"traffic", "News", ";TA ON", false}},
      {"trigger on the artist",
       Trigger(ftNext, false),
       false,
       {"Jam", "Traffic", ""},
       {"Jam", "Traffic", ";TA ON", false}},
      {"no trigger while TA runs",
       Trigger(ftNetworks2000, false),
       true,
       {"Song", "Band", ""},
       {"Song", "Band", ";TA OFF", false}},
      {"TA switched off in the settings still ends a running TA",
       triggerOff,
       true,
       {"Traffic", "B", ""},
       {"Traffic", "B", ";TA OFF", false}},
      {"layout 4 takes TA only from the file",
       Trigger(ftXautomationXl, true),
       true,
       {"Traffic", "B", ""},
       {"Traffic", "B", "", false}},
      {"layout 0 without old mode neither",
       Trigger(ftXautomationFm, true),
       true,
       {"Traffic", "B", ""},
       {"Traffic", "B", "", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPassItem item = c.in;
    // ApplyPassRules edits the copy in place; c.in is left for the next trace.
    ApplyPassRules(item, c.settings, c.taRunning);
    EXPECT_EQ(item.FeedTitle, c.out.FeedTitle);
    EXPECT_EQ(item.FeedArtist, c.out.FeedArtist);
    EXPECT_EQ(item.Commands, c.out.Commands);
    EXPECT_EQ(item.Skip, c.out.Skip);
  }
}

TEST(NowPlayingRules, CommandsAreSplitAndMatchedExactly) {
  // Empty pieces, including those from the leading and trailing separators, are dropped, and
  // blanks around each piece are trimmed.
  EXPECT_EQ(SplitCommands(";TA ON;  RT+ STOP;;"), QStringList({"TA ON", "RT+ STOP"}));
  EXPECT_EQ(ParseCommand("TA ON"), TFeedCommand::TaOn);
  EXPECT_EQ(ParseCommand("TA OFF"), TFeedCommand::TaOff);
  EXPECT_EQ(ParseCommand("RT+ STOP"), TFeedCommand::RtPlusStop);
  EXPECT_EQ(ParseCommand("RT+ PAUSE"), TFeedCommand::RtPlusPause);
  // ParseCommand itself neither trims nor folds case, so a lower-case name or a trailing blank
  // maps to None.
  EXPECT_EQ(ParseCommand("ta on"), TFeedCommand::None);
  EXPECT_EQ(ParseCommand("TA ON "), TFeedCommand::None);
}
