/*
 * Reads and writes init.ini through IniFile: each entry point opens a fresh object with owner-only
 * permissions, reads or writes keys of "General" and "WindowPos", then calls Commit once, which
 * writes the file and narrows its permissions. ReadInitSettings checks each connection value
 * against its range and collects one line per invalid value. It also writes missing option keys
 * and a missing passcode back before it reads them. The passcode is kept as RC4-enciphered hex
 * through PassCodeCipher, both on reading and on writing.
 */
#include "console/core/device/InitIni.h"

#include <QFile>

#include "console/core/device/PassCodeCipher.h"
#include "device_comm/IPSerComm.h"
#include "platform/ComPorts.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"

namespace initini {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

IniFile Open(const QString& path) {
  IniFile ini(path);
  ini.SetFilePermissions(kOwnerOnly);
  return ini;
}

// Writes the changes: empty, or why they could not be written. A file that was already there with
// wider permissions is narrowed too.
QString Commit(IniFile& ini) {
  const bool ok = ini.UpdateFile();
  // The permissions are set whenever the file exists, even after a failed write, so an older file
  // with wider permissions is narrowed either way.
  if (QFile::exists(ini.FileName())) QFile::setPermissions(ini.FileName(), kOwnerOnly);
  return ok ? QString() : ini.ErrorString();
}

struct OptionDefault {
  const char* lookedUp;  // the key as the file is searched for it
  const char* written;   // the key as it is written when missing
  bool value;
};
// The stereo-coder entry looks up one spelling of its key and writes another; the two strings must
// stay as they are.
constexpr OptionDefault kOptionDefaults[] = {
    {"EnableMulticoder", "EnableMulticoder", false},
    {"EnableStereoCoder", "EnableStereocoder", false},
    {"AsciiSafe", "AsciiSafe", true},
    {"Allow_875_AF", "Allow_875_AF", false},
    {"US_PTY", "US_PTY", false},
};

// The passcode field's text for a stored value: the deciphered passcode when it is a number
// 0..9999 (`valid`), the default passcode when it is no number (or no hex), none when out of range.
std::optional<QString> PassCodeFromStored(const QString& stored, bool& valid) {
  // Cleared first so that every early return below reports the value as not valid.
  valid = false;
  const auto plain = DecipherFromHex(stored, PassCodeKey());
  if (!plain) return QString::fromLatin1(kDefaultPassCode);
  const QString text = win1252::Decode(*plain);
  const auto number = IniFile::ParseInteger(text);
  if (!number) return QString::fromLatin1(kDefaultPassCode);
  // A deciphered "12345" parses to 12345, which is above 9999, so the result is none and the
  // caller's field keeps what it holds.
  if (*number < 0 || *number > 9999) return std::nullopt;
  valid = true;
  return text;
}

// The line that names a value of "General" that is not valid, as the file has it.
QString InvalidLine(const IniFile& ini, const char* key, const QString& what) {
  // The value is quoted as raw text, so a line reads, for example, "Serialport=abc is not a port
  // number (…)".
  return QStringLiteral("%1=%2 %3").arg(QLatin1String(key), ini.ReadString(kGeneral, key, QString()), what);
}

}  // namespace

TInitSettings ReadInitSettings(const QString& path, int currentLeft, int currentTop) {
  IniFile ini = Open(path);
  TInitSettings s;
  const auto serialport = ini.ReadNumber(kGeneral, "Serialport", 1);
  // Missing reads as 1; a non-number or a number outside the port range becomes 0, which means no
  // connection is made.
  s.Serialport = serialport && *serialport >= comports::kFirstPort && *serialport <= comports::kLastPort
                     ? *serialport
                     : 0;
  if (s.Serialport == 0)
    s.Invalid << InvalidLine(ini, "Serialport",
                             QStringLiteral("is not a port number (%1 to %2): no connection is made")
                                 .arg(comports::kFirstPort)
                                 .arg(comports::kLastPort));
  s.IpAddress = ini.ReadString(kGeneral, "IpAddress", QString());
  const auto ipPort = ini.ReadNumber(kGeneral, "IpPort", kDefaultIpPort);
  s.IpPort = ipPort && TMycomm::IsSocketPort(*ipPort) ? *ipPort : 0;
  if (s.IpPort == 0)
    s.Invalid << InvalidLine(ini, "IpPort",
                             QStringLiteral("is not a port number (1 to 65535): no connection is made"));
  const auto commInterface = ini.ReadNumber(kGeneral, "CommInterface", ciSerial);
  const QString notAnInterface = QStringLiteral("is not an interface (0 serial, 1 TCP, 2 UDP): ");
  // A non-number or a negative value becomes -1 (no interface); a value above UDP becomes serial.
  // For example, 5 gives serial and -2 gives none, and each adds a line to Invalid.
  if (!commInterface || *commInterface < ciSerial) {
    s.CommInterface = -1;
    s.Invalid << InvalidLine(ini, "CommInterface", notAnInterface + QStringLiteral("none is selected"));
  } else if (*commInterface > ciUdp) {
    s.CommInterface = ciSerial;
    s.Invalid << InvalidLine(ini, "CommInterface",
                             notAnInterface + QStringLiteral("the serial interface is selected"));
  } else {
    s.CommInterface = *commInterface;
  }

  // Missing option keys are written with their defaults before the reads below. The reads then
  // return the same defaults, and the file gains the keys when Commit runs.
  for (const OptionDefault& o : kOptionDefaults)
    if (!ini.ValueExists(kGeneral, o.lookedUp)) ini.WriteBool(kGeneral, o.written, o.value);

  // The key is read as bytes and decoded as Win-1252. When it is empty, the enciphered default
  // passcode is stored and used from then on.
  QString stored = win1252::Decode(ini.ReadBytes(kGeneral, "PassCode", QByteArray()));
  if (stored.isEmpty()) {
    stored = EncipherToHex(kDefaultPassCode, PassCodeKey());
    ini.WriteString(kGeneral, "PassCode", stored);
  }
  bool validPassCode = false;
  s.PassCode = PassCodeFromStored(stored, validPassCode);
  if (!validPassCode)
    s.Invalid << InvalidLine(ini, "PassCode",
                             QStringLiteral("is not a stored passcode: the default passcode is used"));

  s.UsPty = ini.ReadBool(kGeneral, "US_PTY", false);
  s.AsciiSafe = ini.ReadBool(kGeneral, "AsciiSafe", true);
  s.Allow875Af = ini.ReadBool(kGeneral, "Allow_875_AF", false);
  s.WindowLeft = ini.ReadInteger(kWindowPos, "H", currentLeft);
  s.WindowTop = ini.ReadInteger(kWindowPos, "V", currentTop);
  // Called only after every write-back. A failure lands in WriteError, and the values already read
  // in memory stay as they are.
  s.WriteError = Commit(ini);
  return s;
}

QString WriteConnection(const QString& path, const TSavedConnection& c) {
  IniFile ini = Open(path);
  ini.WriteString(kGeneral, "IpAddress", c.IpAddress);
  // Values outside their range are skipped, so the file keeps whatever the user wrote there.
  if (TMycomm::IsSocketPort(c.IpPort)) ini.WriteInteger(kGeneral, "IpPort", c.IpPort);
  if (c.CommInterface >= ciSerial && c.CommInterface <= ciUdp)
    ini.WriteInteger(kGeneral, "CommInterface", c.CommInterface);
  if (c.Serialport >= comports::kFirstPort && c.Serialport <= comports::kLastPort)
    ini.WriteInteger(kGeneral, "Serialport", c.Serialport);
  if (c.WindowPos) {
    ini.WriteInteger(kWindowPos, "H", c.WindowPos->x());
    ini.WriteInteger(kWindowPos, "V", c.WindowPos->y());
  }
  return Commit(ini);
}

QString WritePassCode(const QString& path, const QString& passCode) {
  IniFile ini = Open(path);
  // The text is encoded to Win-1252 before it is enciphered, the reverse of the decode in
  // PassCodeFromStored.
  ini.WriteString(kGeneral, "PassCode", EncipherToHex(win1252::Encode(passCode), PassCodeKey()));
  return Commit(ini);
}

}  // namespace initini
