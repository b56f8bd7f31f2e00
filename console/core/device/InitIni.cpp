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

// Writes the changes; a file that was already there with wider permissions is narrowed too.
bool Commit(IniFile& ini) {
  const bool ok = ini.UpdateFile();
  if (QFile::exists(ini.FileName())) QFile::setPermissions(ini.FileName(), kOwnerOnly);
  return ok;
}

struct OptionDefault {
  const char* lookedUp;  // the key as the file is searched for it
  const char* written;   // the key as it is written when missing
  bool value;
};
constexpr OptionDefault kOptionDefaults[] = {
    {"EnableMulticoder", "EnableMulticoder", false},
    {"EnableStereoCoder", "EnableStereocoder", false},
    {"AsciiSafe", "AsciiSafe", true},
    {"Allow_875_AF", "Allow_875_AF", false},
    {"US_PTY", "US_PTY", false},
};

// The passcode field's text for a stored value: the deciphered passcode when it is a number
// 0..9999, the default passcode when it is no number (or no hex), none when out of range.
std::optional<QString> PassCodeFromStored(const QString& stored) {
  const auto plain = DecipherFromHex(stored, PassCodeKey());
  if (!plain) return QString::fromLatin1(kDefaultPassCode);
  const QString text = win1252::Decode(*plain);
  const auto number = IniFile::ParseInteger(text);
  if (!number) return QString::fromLatin1(kDefaultPassCode);
  if (*number < 0 || *number > 9999) return std::nullopt;
  return text;
}

}  // namespace

TInitSettings ReadInitSettings(const QString& path, int currentLeft, int currentTop) {
  IniFile ini = Open(path);
  TInitSettings s;
  s.Serialport = ini.ReadInteger(kGeneral, "Serialport", 1);
  s.IpAddress = ini.ReadString(kGeneral, "IpAddress", QString());
  s.IpPort = ini.ReadInteger(kGeneral, "IpPort", kDefaultIpPort);
  s.CommInterface = ini.ReadInteger(kGeneral, "CommInterface", ciSerial);
  if (s.CommInterface > ciUdp) s.CommInterface = ciSerial;
  if (s.CommInterface < 0) s.CommInterface = -1;

  for (const OptionDefault& o : kOptionDefaults)
    if (!ini.ValueExists(kGeneral, o.lookedUp)) ini.WriteBool(kGeneral, o.written, o.value);

  QString stored = win1252::Decode(ini.ReadBytes(kGeneral, "PassCode", QByteArray()));
  if (stored.isEmpty()) {
    stored = EncipherToHex(kDefaultPassCode, PassCodeKey());
    ini.WriteString(kGeneral, "PassCode", stored);
  }
  s.PassCode = PassCodeFromStored(stored);

  s.UsPty = ini.ReadBool(kGeneral, "US_PTY", false);
  s.AsciiSafe = ini.ReadBool(kGeneral, "AsciiSafe", true);
  s.Allow875Af = ini.ReadBool(kGeneral, "Allow_875_AF", false);
  s.WindowLeft = ini.ReadInteger(kWindowPos, "H", currentLeft);
  s.WindowTop = ini.ReadInteger(kWindowPos, "V", currentTop);
  Commit(ini);
  return s;
}

bool WriteConnection(const QString& path, const TSavedConnection& c) {
  IniFile ini = Open(path);
  ini.WriteString(kGeneral, "IpAddress", c.IpAddress);
  if (TMycomm::IsSocketPort(c.IpPort)) ini.WriteInteger(kGeneral, "IpPort", c.IpPort);
  ini.WriteInteger(kGeneral, "CommInterface", c.CommInterface);
  if (c.Serialport >= comports::kFirstPort && c.Serialport <= comports::kLastPort)
    ini.WriteInteger(kGeneral, "Serialport", c.Serialport);
  if (c.WindowPos) {
    ini.WriteInteger(kWindowPos, "H", c.WindowPos->x());
    ini.WriteInteger(kWindowPos, "V", c.WindowPos->y());
  }
  return Commit(ini);
}

bool WritePassCode(const QString& path, const QString& passCode) {
  IniFile ini = Open(path);
  ini.WriteString(kGeneral, "PassCode", EncipherToHex(win1252::Encode(passCode), PassCodeKey()));
  return Commit(ini);
}

}  // namespace initini
