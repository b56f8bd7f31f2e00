/*
 * Converts the encoder connection between three forms: the settings, the live port and
 * TConnectionChoice, which SameConnection compares field by field. ApplyConnection reopens the
 * port on a choice, while SetSocketChoice changes it in place. The RT+ helpers map list items to
 * seconds and back.
 */
#include "rds_bridge/core/ConfigValues.h"

TConnectionChoice ConnectionOf(const TMycomm& port) {
  return {port.PortNum(), port.SocketAddress(), port.SocketPort(), port.CommOnIp(), port.SocketProto()};
}

bool SameConnection(const TConnectionChoice& wanted, const TConnectionChoice& present) {
  // The protocol counts only when `wanted` is on IP, so a serial choice matches a port whose
  // stored protocol differs.
  return wanted.PortNum == present.PortNum && wanted.SocketAddress == present.SocketAddress &&
         wanted.SocketPort == present.SocketPort && wanted.CommOnIp == present.CommOnIp &&
         (!wanted.CommOnIp || wanted.SocketProto == present.SocketProto);
}

TConnectionChoice ConnectionOf(const TBridgeSettings& settings) {
  // CommInterface 0 is serial, 1 is TCP, and 2 or more is UDP; a serial choice still carries
  // protoUDP, which SameConnection then ignores.
  return {settings.CommPort, settings.IpCommAddress, settings.IpCommPort, settings.CommInterface >= 1,
          settings.CommInterface == 1 ? Tproto::protoTCP : Tproto::protoUDP};
}

void SetSocketChoice(TMycomm& port, const TConnectionChoice& choice) {
  port.SetSocketAddress(choice.SocketAddress);
  port.SetSocketPort(choice.SocketPort);
  port.SetCommOnIp(choice.CommOnIp);
  port.SetSocketProto(choice.SocketProto);
}

void ApplyConnection(TMycomm& port, const TConnectionChoice& choice) {
  port.Close();
  port.SetPortNum(choice.PortNum);
  SetSocketChoice(port, choice);
  port.Open();
}

int RtDurationSeconds(int item) {
  // Item 0 ("Infinite"), items out of range and text that is not a number give no limit; item 6
  // ("10") gives 600.
  if (item <= 0 || item >= kRtDurationItemCount) return kNoJobTimeLimit;
  bool ok = false;
  const int minutes = QString::fromLatin1(kRtDurationItems[item]).toInt(&ok);
  return ok ? minutes * 60 : kNoJobTimeLimit;
}

int RtDurationItem(int seconds) {
  // Item 0 is tried first, so a time equal to kNoJobTimeLimit maps to it.
  for (int i = 0; i < kRtDurationItemCount; ++i)
    if (RtDurationSeconds(i) == seconds) return i;
  return -1;
}

QString RtDurationText(int seconds) {
  return QStringLiteral("%1 s").arg(seconds);
}
