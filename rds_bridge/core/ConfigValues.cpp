#include "rds_bridge/core/ConfigValues.h"

#include "rds_bridge/core/BridgeSettings.h"

TConnectionChoice ConnectionOf(const TMycomm& port) {
  return {port.PortNum(), port.SocketAddress(), port.SocketPort(), port.CommOnIp(), port.SocketProto()};
}

bool SameConnection(const TConnectionChoice& wanted, const TConnectionChoice& present) {
  return wanted.PortNum == present.PortNum && wanted.SocketAddress == present.SocketAddress &&
         wanted.SocketPort == present.SocketPort && wanted.CommOnIp == present.CommOnIp &&
         (!wanted.CommOnIp || wanted.SocketProto == present.SocketProto);
}

void ApplyConnection(TMycomm& port, const TConnectionChoice& choice) {
  port.Close();
  port.SetPortNum(choice.PortNum);
  port.SetSocketAddress(choice.SocketAddress);
  port.SetSocketPort(choice.SocketPort);
  port.SetCommOnIp(choice.CommOnIp);
  port.SetSocketProto(choice.SocketProto);
  port.Open();
}

int CommModeItem(const TConnectionChoice& choice) {
  if (!choice.CommOnIp) return 0;
  return choice.SocketProto == Tproto::protoTCP ? 1 : 2;
}

void SetCommModeItem(TConnectionChoice& choice, int item) {
  choice.CommOnIp = item >= 1;
  choice.SocketProto = item == 1 ? Tproto::protoTCP : Tproto::protoUDP;
}

TConfigValues ConfigValuesFromSettings(const QString& idleString, const TMycomm& port) {
  using namespace AppSettings;
  TConfigValues v;
  v.EnableRT = EnableRT;
  v.Prefix = Prefix;
  v.Separator = Separator;
  v.Suffix = Suffix;
  v.SendRtToPSN = SendRtToPSN;
  v.ScrollSpeed = ScrollSpeed;
  v.WordSpeed = WordSpeed;
  v.RepetitionDelay = RepetitionDelay;
  v.BlankDuration = BlankDuration;
  v.ResetPSIdx = ResetPSIdx;
  v.PSNPrefix = PSNPrefix;
  v.PSNSeparator = PSNSeparator;
  v.PSNSuffix = PSNSuffix;
  v.SyncStart = SyncStart;
  v.EnableTA = EnableTA;
  v.TAMaxDuration = TAMaxDuration;
  v.TaTrigger = TaTrigger;
  v.HideTrafficTitle = HideTrafficTitle;
  v.SendCT = SendCT;
  v.OffsetSign = OffsetSign;
  v.OffsetValue = OffsetValue;
  v.SendUpperCase = SendUpperCase;
  v.ShowLog = ShowLog;
  v.CommPort = CommPort;
  v.CenterPSN = CenterPSN;
  v.UseScheduler = UseScheduler;
  v.MaxJobTime = MaxJobTime;
  v.CopyRdsFile = CopyRdsFile;
  v.MyId = MyId;
  v.SaveLog = SaveLog;
  v.Unidirectional_Link = Unidirectional_Link;
  v.Connection = ConnectionOf(port);
  v.RawTextSeparator = RawTextSeparator;
  v.RawTitleItem = RawTitleItem;
  v.RawArtistItem = RawArtistItem;
  v.RawTitleIDString = RawTitleIDString;
  v.RawArtistIDString = RawArtistIDString;
  v.RawMustArtistAndTitle = RawMustArtistAndTitle;
  v.UseFilter = UseFilter;
  v.RtextIdleString = idleString;
  v.Use_UECP_protocol = Use_UECP_protocol;
  v.Use_Native_protocol = Use_Native_protocol;
  return v;
}

void ApplyConfigValues(const TConfigValues& v) {
  using namespace AppSettings;
  Use_UECP_protocol = v.Use_UECP_protocol;
  Use_Native_protocol = v.Use_Native_protocol;
  Unidirectional_Link = v.Unidirectional_Link;
  MyId = v.MyId;
  SaveLog = v.SaveLog;
  CopyRdsFile = v.CopyRdsFile;
  UseFilter = v.UseFilter;
  UseScheduler = v.UseScheduler;
  RawTextSeparator = v.RawTextSeparator;
  RawArtistItem = v.RawArtistItem;
  RawTitleItem = v.RawTitleItem;
  RawMustArtistAndTitle = v.RawMustArtistAndTitle;
  RawTitleIDString = v.RawTitleIDString;
  RawArtistIDString = v.RawArtistIDString;
  SyncStart = v.SyncStart;
  ResetPSIdx = v.ResetPSIdx;
  PSNPrefix = v.PSNPrefix;
  PSNSeparator = v.PSNSeparator;
  PSNSuffix = v.PSNSuffix;
  MaxJobTime = v.MaxJobTime;
  CenterPSN = v.CenterPSN;
  ShowLog = v.ShowLog;
  CommPort = v.CommPort;
  OffsetValue = v.OffsetValue;
  OffsetSign = v.OffsetSign;
  SendCT = v.SendCT;
  EnableTA = v.EnableTA;
  TAMaxDuration = v.TAMaxDuration;
  Prefix = v.Prefix;
  Separator = v.Separator;
  Suffix = v.Suffix;
  EnableRT = v.EnableRT;
  ScrollSpeed = v.ScrollSpeed;
  WordSpeed = v.WordSpeed;
  SendRtToPSN = v.SendRtToPSN;
  BlankDuration = v.BlankDuration;
  SendUpperCase = v.SendUpperCase;
  RepetitionDelay = v.RepetitionDelay;
  TaTrigger = v.TaTrigger;
  HideTrafficTitle = v.HideTrafficTitle;
}

RawTextOptions RawOptionsOf(const TConfigValues& v) {
  RawTextOptions o;
  o.TitleId = v.RawTitleIDString;
  o.ArtistId = v.RawArtistIDString;
  o.TitleItem = v.RawTitleItem;
  o.ArtistItem = v.RawArtistItem;
  o.Separators = v.RawTextSeparator;
  o.MustArtistAndTitle = v.RawMustArtistAndTitle;
  return o;
}

int RtDurationSeconds(int item) {
  if (item <= 0 || item >= kRtDurationItemCount) return AppSettings::kNoJobTimeLimit;
  bool ok = false;
  const int minutes = QString::fromLatin1(kRtDurationItems[item]).toInt(&ok);
  return ok ? minutes * 60 : AppSettings::kNoJobTimeLimit;
}

int RtDurationItem(int seconds) {
  for (int i = 0; i < kRtDurationItemCount; ++i)
    if (RtDurationSeconds(i) == seconds) return i;
  return -1;
}

QString RtDurationText(int seconds) {
  return QStringLiteral("%1 s").arg(seconds);
}
