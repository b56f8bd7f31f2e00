/*
 * Puts the settings held in the AppSettings namespace back to their default values, and gives the
 * program folder's path ending in a slash.
 */
#include "rds_bridge/core/BridgeSettings.h"

#include "platform/AppPaths.h"

namespace AppSettings {

void ResetToDefaults() {
  Page_Visible = false;
  Use_UECP_protocol = false;
  Use_Native_protocol = true;
  Compatible = false;
  RT_STOPCMD = QStringLiteral("-");
  RT_PAUSECMD = QStringLiteral("*");
  TAONCMD = QStringLiteral("TA ON");
  Unidirectional_Link = true;
  Comm_Waits_Answer = false;
  Baudrate = 9600;
  DataBits = 8;
  Parity = ::Parity::paNone;
  StopBits = ::StopBits::sb1;
  MyId.clear();
  OffsetMins = 1;
  SaveLog = false;
  // kNoJobTimeLimit lets a title stay on air without limit; kNoFeedType chooses no now-playing
  // layout, so no file is read.
  MaxJobTime = kNoJobTimeLimit;
  FileType = kNoFeedType;
  SendUpperCase = false;
  UseScheduler = false;
  UseFilter = false;
  // The trailing backslash matters: the main file is built as FilePath followed directly by
  // FileName.
  FilePath = QStringLiteral("c:\\");
  FileName.clear();
  CommPort = 1;
  Prefix.clear();
  Separator = " - ";
  Suffix.clear();
  TaTrigger.clear();
  HideTrafficTitle = false;
  EnableTA = false;
  EnableRT = false;
  TAMaxDuration = 600;
  ShowLog = true;
  CopyRdsFile = true;
  RawTextSeparator = ";";
  RawTitleItem = 0;
  RawArtistItem = 1;
  RawMustArtistAndTitle = false;
  RawTitleIDString.clear();
  RawArtistIDString.clear();
  SendCT = false;
  OffsetSign = 0;
  OffsetValue = 0.0f;
  ScrollSpeed = 2;
  WordSpeed = 2;
  SendRtToPSN = false;
  RepetitionDelay = 0;
  BlankDuration = 1;
  CenterPSN = true;
  PSNPrefix.clear();
  PSNSuffix.clear();
  PSNSeparator = "-";
  ResetPSIdx = true;
  SyncStart = false;
  MainFile.clear();
}

QString ProgramDir() {
  // The trailing "/" lets callers append file names directly.
  return ProgramFolder(QStringLiteral("Tressik"), "TRESSIK_HOME") + "/";
}

}  // namespace AppSettings
