#pragma once
// The rules a now-playing pass applies to what the reader found, before any command runs: the old
// Xautomation FM mode's command titles, the TA trigger word, and the empty item that stops RT+.
// They turn title, artist and the command string ("TA ON", "TA OFF", "RT+ STOP", "RT+ PAUSE",
// joined by ";") into what the pass acts on.
#include <QString>
#include <QStringList>

#include "rds_bridge/core/BridgeSettings.h"

struct TPassItem {
  QString FeedTitle;
  QString FeedArtist;
  QString Commands;
  bool Skip = false;  // no RadioText in this pass
};

// Old-mode rules (`Compatible` with `FileType` 0: `RT+STOPCMD`, `RT+PAUSECMD`, `TAONCMD`), the TA
// trigger (`EnableTA`, `TaTrigger`, `HideTrafficTitle`) and the empty-item rule, in that order.
// `taRunning` tells whether a traffic announcement is on now.
void ApplyPassRules(TPassItem& item, const TBridgeSettings& settings, bool taRunning);

enum class TFeedCommand : int { None = 0, TaOn = 1, TaOff = 2, RtPlusStop = 3, RtPlusPause = 4 };

// The commands of a command string in order (cut at ";", leading blanks dropped, no empty ones).
QStringList SplitCommands(const QString& commands);
// A command matched exactly, letter case included.
TFeedCommand ParseCommand(const QString& command);
