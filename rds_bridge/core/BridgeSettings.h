#pragma once
// The RDS bridge's settings: one process-wide value per key of tressik.ini, named by its key
// ("RT+STOPCMD" and "RT+PAUSECMD" with "_" for "+"). A few keys live elsewhere: the encoder
// address, port and interface in the window's connection, `RtextIdleString` in the UECP sender,
// `AltFileName` in the window's `AltFile`, `Custom`, `Debug`/`Active` and `RawXML` only in what
// they switch on the window.
//
// Texts the encoder receives are held as Windows-1252 bytes (QByteArray); other texts as QString.
#include <QByteArray>
#include <QString>

#include "device_comm/IPSerComm.h"

namespace AppSettings {

// FileType: no now-playing layout chosen.
constexpr int kNoFeedType = 65535;
// MaxJobTime: a title stays on air without limit.
constexpr int kNoJobTimeLimit = -1;

// [UECP_relay]
inline bool Page_Visible = false;
inline bool Use_UECP_protocol = false;
inline bool Use_Native_protocol = true;

// [OldXauto]
inline bool Compatible = false;
inline QString RT_STOPCMD = QStringLiteral("-");
inline QString RT_PAUSECMD = QStringLiteral("*");
inline QString TAONCMD = QStringLiteral("TA ON");

// [Connection]
inline bool Unidirectional_Link = true;
inline bool Comm_Waits_Answer = false;
inline int Baudrate = 9600;
inline int DataBits = 8;
inline ::Parity Parity = ::Parity::paNone;
inline ::StopBits StopBits = ::StopBits::sb1;

// [General]
inline QString MyId;
inline int OffsetMins = 1;
inline bool SaveLog = false;
inline int MaxJobTime = kNoJobTimeLimit;
inline int FileType = kNoFeedType;
inline bool SendUpperCase = false;
inline bool UseScheduler = false;
inline bool UseFilter = false;
inline QString FilePath = QStringLiteral("c:\\");
inline QString FileName;
inline int CommPort = 1;
inline QByteArray Prefix;
inline QByteArray Separator = " - ";
inline QByteArray Suffix;
inline QByteArray TaTrigger;
inline bool HideTrafficTitle = false;
inline bool EnableTA = false;
inline bool EnableRT = false;
inline int TAMaxDuration = 600;
inline bool ShowLog = true;
inline bool CopyRdsFile = true;
inline QByteArray RawTextSeparator = ";";
inline int RawTitleItem = 0;
inline int RawArtistItem = 1;
inline bool RawMustArtistAndTitle = false;
inline QString RawTitleIDString;
inline QString RawArtistIDString;

// [ClockTime]
inline bool SendCT = false;
inline int OffsetSign = 0;
inline float OffsetValue = 0.0f;

// [DynPSN]
inline int ScrollSpeed = 2;
inline int WordSpeed = 2;
inline bool SendRtToPSN = false;
inline int RepetitionDelay = 0;
inline int BlankDuration = 1;
inline bool CenterPSN = true;
inline QByteArray PSNPrefix;
inline QByteArray PSNSuffix;
inline QByteArray PSNSeparator = "-";
inline bool ResetPSIdx = true;
inline bool SyncStart = false;

// Derived by the read: the main now-playing file, `FilePath` followed by `FileName` as read.
inline QString MainFile;

// Every value back to what a fresh process starts with (tests run several starts in one process).
void ResetToDefaults();

// The folder of tressik.ini, the day logs and the bridge's other files, with a trailing "/".
QString ProgramDir();

}  // namespace AppSettings
