/*
 * Edits a TPassItem in place. ApplyPassRules runs the old Xautomation FM rules when they apply,
 * then the TA trigger for the layouts that use it, then the empty-item rule, and each step reads
 * what the one before left. Commands accumulate in one ';'-joined string, which SplitCommands cuts
 * up and ParseCommand maps to a TFeedCommand.
 */
#include "rds_bridge/core/NowPlayingRules.h"

#include "platform/Win1252.h"
#include "rds_bridge/core/AsciiText.h"
#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/T_Utils.h"

namespace {

void ApplyOldXmlRules(TPassItem& item, const TBridgeSettings& s, bool taRunning) {
  // A title or artist shorter than 2 characters makes the item a command. The title is compared
  // with the stop and pause texts, and any other title also stops RT+.
  if (item.FeedTitle.size() < 2 || item.FeedArtist.size() < 2) {
    if (item.FeedTitle == s.RT_STOPCMD)
      item.Commands = QStringLiteral("RT+ STOP");
    else if (item.FeedTitle == s.RT_PAUSECMD)
      item.Commands = QStringLiteral("RT+ PAUSE");
    else
      item.Commands = QStringLiteral("RT+ STOP");
    // TA OFF is added only while a TA runs, so an idle TA gets no off command.
    if (item.FeedTitle == s.TAONCMD)
      item.Commands += QStringLiteral(";TA ON");
    else if (taRunning)
      item.Commands += QStringLiteral(";TA OFF");
    item.FeedTitle.clear();
    item.FeedArtist.clear();
    item.Skip = true;
  } else if (taRunning) {
    // An item with a full title and artist ends a running TA.
    item.Commands = QStringLiteral("TA OFF");
  }
}

void ApplyTaTrigger(TPassItem& item, const TBridgeSettings& s, bool taRunning) {
  // The trigger and both fields are upper-cased the same way, so the match ignores ASCII letter
  // case; an empty trigger never matches.
  const QString trigger = AsciiUpper(win1252::Decode(s.TaTrigger));
  const bool hit = s.EnableTA && !trigger.isEmpty() &&
                   (AsciiUpper(item.FeedTitle) == trigger || AsciiUpper(item.FeedArtist) == trigger);
  if (hit) {
    // The leading ';' is added even to an empty command string, because SplitCommands drops the
    // empty item before it.
    item.Commands += QStringLiteral(";TA ON");
    // Hiding the title empties both fields, so the empty-item rule then adds RT+ STOP and skips
    // RadioText.
    if (s.HideTrafficTitle) {
      item.FeedArtist.clear();
      item.FeedTitle.clear();
    }
  } else if (taRunning) {
    item.Commands += QStringLiteral(";TA OFF");
  }
}

}  // namespace

void ApplyPassRules(TPassItem& item, const TBridgeSettings& s, bool taRunning) {
  // Xautomation FM is not among the trigger layouts, so the old rules and the trigger never both
  // add TA commands.
  if (s.Compatible && s.FileType == ftXautomationFm) ApplyOldXmlRules(item, s, taRunning);
  // Layouts 0 and 4 take TA only from the file's own command text.
  switch (s.FileType) {
    case ftNetworks2000:
    case ftRawText:
    case ftBitOnLive:
    case ftDjPro:
    case ftNext:
      ApplyTaTrigger(item, s, taRunning);
      break;
    default:
      break;
  }
  if (item.FeedTitle.isEmpty() && item.FeedArtist.isEmpty()) {
    // The separator is added only when commands are already present: "TA OFF" becomes "TA OFF;RT+
    // STOP".
    item.Commands += item.Commands.isEmpty() ? QStringLiteral("RT+ STOP") : QStringLiteral(";RT+ STOP");
    item.Skip = true;
  }
}

QStringList SplitCommands(const QString& commands) {
  QStringList list;
  SplitQuoted(";", " ", commands, &list);
  return list;
}

TFeedCommand ParseCommand(const QString& command) {
  // Matching is exact, so a command with trailing blanks, which SplitCommands keeps, maps to None.
  if (command == QLatin1String("TA ON")) return TFeedCommand::TaOn;
  if (command == QLatin1String("TA OFF")) return TFeedCommand::TaOff;
  if (command == QLatin1String("RT+ STOP")) return TFeedCommand::RtPlusStop;
  if (command == QLatin1String("RT+ PAUSE")) return TFeedCommand::RtPlusPause;
  return TFeedCommand::None;
}
