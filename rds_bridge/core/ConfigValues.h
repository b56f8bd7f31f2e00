#pragma once
// What the configuration window works with besides the settings it edits, without its widgets:
// the encoder connection the settings choose and how that choice is compared with and applied to
// the live port; the items of its "Max RT+ duration" list.
#include <QString>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeSettings.h"

// Where the encoder port points.
struct TConnectionChoice {
  int PortNum = 1;
  QString SocketAddress;
  int SocketPort = 0;
  bool CommOnIp = false;
  Tproto SocketProto = Tproto::protoTCP;
};

TConnectionChoice ConnectionOf(const TMycomm& port);
// The connection the settings choose: `CommPort`, `IpCommAddress`, `IpCommPort`, `CommInterface`.
TConnectionChoice ConnectionOf(const TBridgeSettings& settings);
// The port already points where `wanted` says: number, address, port and path equal, and on the
// TCP/UDP path of `wanted` the protocol too.
bool SameConnection(const TConnectionChoice& wanted, const TConnectionChoice& present);
// Sets address, port, path and protocol in this order, leaving the port as open or closed as it is.
void SetSocketChoice(TMycomm& port, const TConnectionChoice& choice);
// Closes the port, sets number, address, port, path and protocol in this order and opens it.
void ApplyConnection(TMycomm& port, const TConnectionChoice& choice);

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
