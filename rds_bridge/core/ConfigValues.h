#pragma once
// What the configuration window edits, without its widgets: every setting it shows, taken from and
// given back to the bridge's settings; the encoder connection it chooses and how that choice is
// compared with and applied to the live port; the items of its "Max RT+ duration" list.
#include <QByteArray>
#include <QString>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/FeedReaders.h"

// Where the encoder port points.
struct TConnectionChoice {
  int PortNum = 1;
  QString SocketAddress;
  int SocketPort = 0;
  bool CommOnIp = false;
  Tproto SocketProto = Tproto::protoTCP;
};

TConnectionChoice ConnectionOf(const TMycomm& port);
// The port already points where `wanted` says: number, address, port and path equal, and on the
// TCP/UDP path of `wanted` the protocol too.
bool SameConnection(const TConnectionChoice& wanted, const TConnectionChoice& present);
// Closes the port, sets number, address, port, path and protocol in this order and opens it.
void ApplyConnection(TMycomm& port, const TConnectionChoice& choice);

// The "Coder interface" items: 0 "Serial", 1 "TCP/IP", 2 "UDP".
int CommModeItem(const TConnectionChoice& choice);
// The path and protocol of an item: TCP for item 1, UDP for every other item.
void SetCommModeItem(TConnectionChoice& choice, int item);

// Every value the configuration window edits, held as the settings hold it.
struct TConfigValues {
  // Setup
  bool EnableRT = false;
  QByteArray Prefix;
  QByteArray Separator;
  QByteArray Suffix;
  bool SendRtToPSN = false;
  int ScrollSpeed = 2;
  int WordSpeed = 2;
  int RepetitionDelay = 0;
  int BlankDuration = 1;
  bool ResetPSIdx = true;
  QByteArray PSNPrefix;
  QByteArray PSNSeparator;
  QByteArray PSNSuffix;
  bool SyncStart = false;
  bool EnableTA = false;
  int TAMaxDuration = 600;
  QByteArray TaTrigger;
  bool HideTrafficTitle = false;
  bool SendCT = false;
  int OffsetSign = 0;
  float OffsetValue = 0.0f;
  bool SendUpperCase = false;
  bool ShowLog = true;
  int CommPort = 1;
  bool CenterPSN = true;
  bool UseScheduler = false;
  int MaxJobTime = -1;
  bool CopyRdsFile = true;
  QString MyId;
  bool SaveLog = false;
  bool Unidirectional_Link = true;
  TConnectionChoice Connection;
  // Raw text importer
  QByteArray RawTextSeparator;
  int RawTitleItem = 0;
  int RawArtistItem = 1;
  QString RawTitleIDString;
  QString RawArtistIDString;
  bool RawMustArtistAndTitle = false;
  // Word Filter
  bool UseFilter = false;
  // UECP (beta)
  QString RtextIdleString;
  bool Use_UECP_protocol = false;
  bool Use_Native_protocol = true;
};

// The settings as they stand, with the UECP idle RadioText and the port's present connection.
TConfigValues ConfigValuesFromSettings(const QString& idleString, const TMycomm& port);
// Into the settings: everything but the idle RadioText and the connection, which live in the UECP
// sender and the port.
void ApplyConfigValues(const TConfigValues& values);
// The raw-text reader's settings as the values give them (for the window's preview).
RawTextOptions RawOptionsOf(const TConfigValues& values);

// "Max RT+ duration (mins)": the items in order; each stands for its minutes as seconds, the
// first for no limit.
inline constexpr const char* kRtDurationItems[] = {"Infinite", "1",  "2",  "3",  "4",  "5",
                                                   "10",       "30", "60", "90", "120"};
inline constexpr int kRtDurationItemCount = sizeof(kRtDurationItems) / sizeof(kRtDurationItems[0]);
int RtDurationSeconds(int item);
// The item that stands for a time in seconds; -1 for a time none stands for (90 s, 0).
int RtDurationItem(int seconds);
// How the list shows a time none of its items stands for: the seconds ("90 s").
QString RtDurationText(int seconds);
