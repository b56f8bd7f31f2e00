#include "rds_bridge/core/BridgeConfig.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include "device_comm/IPSerComm.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/BridgeSettings.h"

using namespace AppSettings;

namespace {

const QString kUecp = QStringLiteral("UECP_relay");
const QString kDebug = QStringLiteral("Debug");
const QString kOld = QStringLiteral("OldXauto");
const QString kConn = QStringLiteral("Connection");
const QString kGen = QStringLiteral("General");
const QString kClock = QStringLiteral("ClockTime");
const QString kPsn = QStringLiteral("DynPSN");

// The keys written with their default when the file lacks them, in the order the read tests them.
void WriteBackIfMissing(IniFile& ini, const QString& section, const QString& key, const QByteArray& value) {
  if (!ini.ValueExists(section, key)) ini.WriteBytes(section, key, value);
}

QByteArray Read8Bit(const IniFile& ini, const QString& section, const QString& key, const QByteArray& def) {
  return FFToSpaces(ini.ReadBytes(section, key, SpacesToFF(def)));
}

QString Read8BitText(const IniFile& ini, const QString& section, const QString& key, const QString& def) {
  return win1252::Decode(Read8Bit(ini, section, key, win1252::Encode(def)));
}

void Write8Bit(IniFile& ini, const QString& section, const QString& key, const QByteArray& value) {
  ini.WriteBytes(section, key, SpacesToFF(value));
}

void Write8BitText(IniFile& ini, const QString& section, const QString& key, const QString& value) {
  Write8Bit(ini, section, key, win1252::Encode(value));
}

// A decimal number with "." as separator; anything else, an empty value or one beyond the range
// of the single-precision value included, gives `def`.
float ReadFloat(const IniFile& ini, const QString& section, const QString& key, float def) {
  bool ok = false;
  const double v = QLocale::c().toDouble(ini.ReadString(section, key, QString()), &ok);
  return ok && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                                     : def;
}

void WriteFloat(IniFile& ini, const QString& section, const QString& key, float value) {
  ini.WriteString(section, key, QString::number(static_cast<double>(value), 'g', 15));
}

// Writes the changes to the file: empty, or the reason it could not be written.
QString SaveFile(IniFile& ini, const QString& iniPath) {
  if (!ini.UpdateFile()) return QStringLiteral("Unable to write to %1: %2").arg(iniPath, ini.ErrorString());
  return {};
}

void ReadSerialLine(const IniFile& ini) {
  const QString parity = ini.ReadString(kConn, "Parity", "N").toUpper();
  if (parity == "N")
    AppSettings::Parity = ::Parity::paNone;
  else if (parity == "O")
    AppSettings::Parity = ::Parity::paOdd;
  else if (parity == "E")
    AppSettings::Parity = ::Parity::paEven;

  const int baud = ini.ReadInteger(kConn, "Baudrate", 9600);
  for (int allowed : {1200, 2400, 4800, 9600, 19200, 38400})
    if (baud == allowed) Baudrate = baud;

  switch (ini.ReadInteger(kConn, "StopBits", 1)) {
    case 1:
      AppSettings::StopBits = ::StopBits::sb1;
      break;
    case 15:
      AppSettings::StopBits = ::StopBits::sb15;
      break;
    case 2:
      AppSettings::StopBits = ::StopBits::sb2;
      break;
    default:
      break;
  }

  const int bits = ini.ReadInteger(kConn, "DataBits", 8);
  if (bits >= 4 && bits <= 8) DataBits = bits;
}

}  // namespace

void SplitFolderAndName(const QString& path, QString& folder, QString& name) {
  const qsizetype cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1;
  folder = path.left(cut);
  name = path.mid(cut);
}

bool SettingsFileHolds(const QString& value) {
  for (const QChar c : value)
    if (c == u'\r' || c == u'\n' || c == u'\0') return false;
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  if (!value.isEmpty() && (blank(value.front()) || blank(value.back()))) return false;
  return win1252::Decode(win1252::Encode(value)) == value;
}

QByteArray ReplaceChar(QByteArray text, char oldByte, char newByte) {
  // QByteArray copies on write, so holders of the same text keep theirs.
  if (!text.isEmpty()) text.replace(oldByte, newByte);
  return text;
}

QByteArray SpacesToFF(const QByteArray& text) {
  return ReplaceChar(text, ' ', '\xFF');
}
QByteArray FFToSpaces(const QByteArray& text) {
  return ReplaceChar(text, '\xFF', ' ');
}

QString ReadSettings(const QString& iniPath, TMycomm& port, TWindowSettings& window) {
  IniFile ini(iniPath);

  WriteBackIfMissing(ini, kUecp, "Page_Visible", "0");
  window.IdleString = Read8BitText(ini, kUecp, "RtextIdleString", QString(64, u' '));
  Use_UECP_protocol = ini.ReadBool(kUecp, "Use_UECP_protocol", false);
  Use_Native_protocol = ini.ReadBool(kUecp, "Use_Native_protocol", true);
  Page_Visible = ini.ReadBool(kUecp, "Page_Visible", false);
  if (!Page_Visible) {
    // UECP is a beta feature: without its page it cannot be on.
    Use_UECP_protocol = false;
    Use_Native_protocol = true;
  }

  WriteBackIfMissing(ini, kDebug, "Active", "0");
  WriteBackIfMissing(ini, kOld, "Compatible", "0");
  WriteBackIfMissing(ini, kOld, "RT+STOPCMD", "-");
  WriteBackIfMissing(ini, kOld, "RT+PAUSECMD", "*");
  WriteBackIfMissing(ini, kOld, "TAONCMD", "TA ON");

  window.Velmorastendiqua =
      ini.ReadString(kGen, "Custom", QString()).toUpper() == QLatin1String(kCustomerWord);
  MyId = ini.ReadString(kGen, "MyId", QString());
  port.SetSocketAddress(ini.ReadString(kGen, "IpCommAddress", QString()));
  port.SetSocketPort(ini.ReadInteger(kGen, "IpCommPort", 54000));

  WriteBackIfMissing(ini, kConn, "Unidirectional_Link", "1");
  WriteBackIfMissing(ini, kConn, "Comm_Waits_Answer", "0");
  WriteBackIfMissing(ini, kConn, "Baudrate", "9600");
  WriteBackIfMissing(ini, kConn, "DataBits", "8");
  WriteBackIfMissing(ini, kConn, "Parity", "N");
  WriteBackIfMissing(ini, kConn, "StopBits", "1");
  Comm_Waits_Answer = ini.ReadBool(kConn, "Comm_Waits_Answer", false);
  Unidirectional_Link = ini.ReadBool(kConn, "Unidirectional_Link", true);
  ReadSerialLine(ini);

  const int commInterface = ini.ReadInteger(kGen, "CommInterface", 0);
  port.SetCommOnIp(commInterface >= 1);
  port.SetSocketProto(commInterface == 1 ? Tproto::protoTCP : Tproto::protoUDP);
  WriteBackIfMissing(ini, kGen, "OffsetMins", "1");
  SaveLog = ini.ReadBool(kGen, "SaveLog", false);
  OffsetMins = ini.ReadInteger(kGen, "OffsetMins", 1);
  MaxJobTime = ini.ReadInteger(kGen, "MaxJobTime", MaxJobTime);
  FileType = ini.ReadInteger(kGen, "FileType", FileType);

  Compatible = ini.ReadBool(kOld, "Compatible", false);
  RT_STOPCMD = ini.ReadString(kOld, "RT+STOPCMD", "-");
  RT_PAUSECMD = ini.ReadString(kOld, "RT+PAUSECMD", "*");
  TAONCMD = ini.ReadString(kOld, "TAONCMD", "TA ON");

  SendUpperCase = ini.ReadBool(kGen, "SendUpperCase", false);
  UseScheduler = ini.ReadBool(kGen, "UseScheduler", false);
  UseFilter = ini.ReadBool(kGen, "UseFilter", false);
  window.DebugPageShown = ini.ReadBool(kDebug, "Active", false);
  FilePath = ini.ReadString(kGen, "FilePath", "c:\\");
  FileName = ini.ReadString(kGen, "FileName", QString());
  window.AltFile = ini.ReadString(kGen, "AltFileName", QString());
  MainFile = FilePath + FileName;
  CommPort = ini.ReadInteger(kGen, "CommPort", 1);
  Prefix = Read8Bit(ini, kGen, "Prefix", {});
  Separator = Read8Bit(ini, kGen, "Separator", " - ");
  Suffix = Read8Bit(ini, kGen, "Suffix", {});
  TaTrigger = Read8Bit(ini, kGen, "TaTrigger", {});
  HideTrafficTitle = ini.ReadBool(kGen, "HideTrafficTitle", false);
  EnableTA = ini.ReadBool(kGen, "EnableTA", false);
  EnableRT = ini.ReadBool(kGen, "EnableRT", false);
  TAMaxDuration = ini.ReadInteger(kGen, "TAMaxDuration", 600);
  window.RawXml = ini.ReadBool(kGen, "RawXML", false);
  ShowLog = ini.ReadBool(kGen, "ShowLog", true);

  SendCT = ini.ReadBool(kClock, "SendCT", false);
  OffsetSign = ini.ReadInteger(kClock, "OffsetSign", 0);
  OffsetValue = ReadFloat(ini, kClock, "OffsetValue", 0.0f);

  ScrollSpeed = ini.ReadInteger(kPsn, "ScrollSpeed", 2);
  WordSpeed = ini.ReadInteger(kPsn, "WordSpeed", 2);
  SendRtToPSN = ini.ReadBool(kPsn, "SendRtToPSN", false);
  RepetitionDelay = ini.ReadInteger(kPsn, "RepetitionDelay", 0);
  BlankDuration = ini.ReadInteger(kPsn, "BlankDuration", 1);
  CenterPSN = ini.ReadBool(kPsn, "CenterPSN", true);
  CopyRdsFile = ini.ReadBool(kGen, "CopyRdsFile", true);
  PSNPrefix = Read8Bit(ini, kPsn, "PSNPrefix", {});
  PSNSuffix = Read8Bit(ini, kPsn, "PSNSuffix", {});
  PSNSeparator = Read8Bit(ini, kPsn, "PSNSeparator", "-");
  ResetPSIdx = ini.ReadBool(kPsn, "ResetPSIdx", true);
  SyncStart = ini.ReadBool(kPsn, "SyncStart", false);

  RawTextSeparator = Read8Bit(ini, kGen, "RawTextSeparator", ";");
  RawTitleItem = ini.ReadInteger(kGen, "RawTitleItem", 0);
  RawArtistItem = ini.ReadInteger(kGen, "RawArtistItem", 1);
  RawMustArtistAndTitle = ini.ReadBool(kGen, "RawMustArtistAndTitle", false);
  RawTitleIDString = Read8BitText(ini, kGen, "RawTitleIDString", QString());
  RawArtistIDString = Read8BitText(ini, kGen, "RawArtistIDString", QString());

  return SaveFile(ini, iniPath);
}

QString WriteSettings(const QString& iniPath, const TMycomm& port, const TWindowSettings& window) {
  IniFile ini(iniPath);

  Write8BitText(ini, kUecp, "RtextIdleString", window.IdleString);
  ini.WriteBool(kUecp, "Use_UECP_protocol", Use_UECP_protocol);
  ini.WriteBool(kUecp, "Use_Native_protocol", Use_Native_protocol);
  ini.WriteBool(kConn, "Unidirectional_Link", Unidirectional_Link);

  QString filePath = FilePath;
  QString fileName = FileName;
  // The customer mode may be watching the alternative file; the file keeps the main one.
  if (window.Velmorastendiqua) SplitFolderAndName(MainFile, filePath, fileName);
  ini.WriteString(kGen, "MyId", MyId);
  ini.WriteString(kGen, "IpCommAddress", port.SocketAddress());
  ini.WriteInteger(kGen, "IpCommPort", port.SocketPort());
  ini.WriteInteger(kGen, "CommInterface",
                   !port.CommOnIp()                         ? 0
                   : port.SocketProto() == Tproto::protoTCP ? 1
                                                            : 2);
  ini.WriteBool(kGen, "SaveLog", SaveLog);
  ini.WriteString(kGen, "FilePath", filePath);
  ini.WriteString(kGen, "FileName", fileName);
  ini.WriteString(kGen, "AltFileName", window.AltFile);
  ini.WriteInteger(kGen, "CommPort", CommPort);
  ini.WriteInteger(kGen, "TAMaxDuration", TAMaxDuration);
  ini.WriteInteger(kGen, "MaxJobTime", MaxJobTime);
  if (FileType != kNoFeedType) ini.WriteInteger(kGen, "FileType", FileType);
  ini.WriteBool(kGen, "EnableRT", EnableRT);
  ini.WriteBool(kGen, "EnableTA", EnableTA);
  ini.WriteBool(kGen, "RawXML", window.RawXml);
  ini.WriteBool(kGen, "SendUpperCase", SendUpperCase);
  ini.WriteBool(kGen, "UseScheduler", UseScheduler);
  ini.WriteBool(kGen, "UseFilter", UseFilter);
  ini.WriteBool(kGen, "ShowLog", ShowLog);
  ini.WriteBool(kGen, "CopyRdsFile", CopyRdsFile);
  Write8BitText(ini, kGen, "RawTitleIDString", RawTitleIDString);
  Write8BitText(ini, kGen, "RawArtistIDString", RawArtistIDString);
  Write8Bit(ini, kGen, "RawTextSeparator", RawTextSeparator);
  ini.WriteInteger(kGen, "RawTitleItem", RawTitleItem);
  ini.WriteInteger(kGen, "RawArtistItem", RawArtistItem);
  ini.WriteBool(kGen, "RawMustArtistAndTitle", RawMustArtistAndTitle);
  ini.WriteBool(kGen, "HideTrafficTitle", HideTrafficTitle);
  Write8Bit(ini, kGen, "TaTrigger", TaTrigger);
  Write8Bit(ini, kGen, "Prefix", Prefix);
  Write8Bit(ini, kGen, "Separator", Separator);
  Write8Bit(ini, kGen, "Suffix", Suffix);

  ini.WriteBool(kClock, "SendCT", SendCT);
  ini.WriteInteger(kClock, "OffsetSign", OffsetSign);
  WriteFloat(ini, kClock, "OffsetValue", OffsetValue);

  ini.WriteInteger(kPsn, "ScrollSpeed", ScrollSpeed);
  ini.WriteInteger(kPsn, "WordSpeed", WordSpeed);
  ini.WriteBool(kPsn, "SendRtToPSN", SendRtToPSN);
  ini.WriteInteger(kPsn, "RepetitionDelay", RepetitionDelay);
  ini.WriteInteger(kPsn, "BlankDuration", BlankDuration);
  ini.WriteBool(kPsn, "CenterPSN", CenterPSN);
  Write8Bit(ini, kPsn, "PSNPrefix", PSNPrefix);
  Write8Bit(ini, kPsn, "PSNSuffix", PSNSuffix);
  Write8Bit(ini, kPsn, "PSNSeparator", PSNSeparator);
  ini.WriteBool(kPsn, "ResetPSIdx", ResetPSIdx);
  ini.WriteBool(kPsn, "SyncStart", SyncStart);

  return SaveFile(ini, iniPath);
}
