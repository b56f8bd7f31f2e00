#pragma once
// TBridgeSettings, the RDS bridge's settings: one value with a field for every key of tressik.ini,
// named by its key ("RT+STOPCMD" and "RT+PAUSECMD" with "_" for "+"; `Debug`/`Active` as
// DebugActive; `Custom` as the customer mode it switches on), holding the key's default until the
// file is read. The main window owns the value; the configuration window edits a copy of it and
// hands it back; the engines get it by const reference. BridgeConfig reads and writes it through
// its table of keys: a new key is a field here and a row there.
//
// Texts the encoder receives are held as Windows-1252 bytes (QByteArray); other texts as QString.
#include <QByteArray>
#include <QString>

#include "device_comm/IPSerComm.h"

// FileType: no now-playing layout chosen.
inline constexpr int kNoFeedType = 65535;
// MaxJobTime: a title stays on air without limit.
inline constexpr int kNoJobTimeLimit = -1;

struct TBridgeSettings {
  // [UECP_relay]
  bool Page_Visible = false;
  QString RtextIdleString = QString(64, u' ');  // the UECP sender's RadioText while none is on air
  bool Use_UECP_protocol = false;
  bool Use_Native_protocol = true;

  // [Debug]
  bool DebugActive = false;  // `Active`: the main window's "Debug" page is shown

  // [OldXauto]
  bool Compatible = false;
  QString RT_STOPCMD = QStringLiteral("-");
  QString RT_PAUSECMD = QStringLiteral("*");
  QString TAONCMD = QStringLiteral("TA ON");

  // [Connection]
  bool Unidirectional_Link = true;
  bool Comm_Waits_Answer = false;
  int Baudrate = 9600;
  int DataBits = 8;
  ::Parity Parity = ::Parity::paNone;
  ::StopBits StopBits = ::StopBits::sb1;

  // [General]
  int OffsetMins = 1;
  bool Velmorastendiqua = false;  // `Custom`: the customer compatibility mode
  QString MyId;
  QString IpCommAddress;
  int IpCommPort = 54000;
  int CommInterface = 0;  // the encoder's path: 0 serial, 1 TCP, 2 UDP
  bool SaveLog = false;
  // The watched now-playing file; customer mode switches it to AltFileName while the schedule is
  // off.
  QString FilePath = QStringLiteral("c:\\");
  QString FileName;
  QString AltFileName;
  int CommPort = 1;
  int TAMaxDuration = 600;
  int MaxJobTime = kNoJobTimeLimit;
  int FileType = kNoFeedType;
  bool EnableRT = false;
  bool EnableTA = false;
  bool RawXML = false;
  bool SendUpperCase = false;
  bool UseScheduler = false;
  bool UseFilter = false;
  bool ShowLog = true;
  bool CopyRdsFile = true;
  QString RawTitleIDString;
  QString RawArtistIDString;
  QByteArray RawTextSeparator = ";";
  int RawTitleItem = 0;
  int RawArtistItem = 1;
  bool RawMustArtistAndTitle = false;
  bool HideTrafficTitle = false;
  QByteArray TaTrigger;
  QByteArray Prefix;
  QByteArray Separator = " - ";
  QByteArray Suffix;

  // [ClockTime]
  bool SendCT = false;
  int OffsetSign = 0;
  float OffsetValue = 0.0f;

  // [DynPSN]
  int ScrollSpeed = 2;
  int WordSpeed = 2;
  bool SendRtToPSN = false;
  int RepetitionDelay = 0;
  int BlankDuration = 1;
  bool CenterPSN = true;
  QByteArray PSNPrefix;
  QByteArray PSNSuffix;
  QByteArray PSNSeparator = "-";
  bool ResetPSIdx = true;
  bool SyncStart = false;

  // No key of its own: the main now-playing file, FilePath followed by FileName as read, or the
  // file chosen from the File menu. The save of customer mode writes it as FilePath and FileName.
  QString MainFile;

  bool operator==(const TBridgeSettings&) const = default;
};
