// init.ini as the console reads and writes it, on any file: the read fills in the missing option
// keys and the passcode, keeps every other line and names each value it cannot use; a second read
// finds nothing to add; what the console saves (connection, window position, passcode) reads back
// as saved; the file stays readable by its owner only.
#include <QFile>
#include <QRegularExpression>

#include "console/core/device/InitIni.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kLeft = 17;
constexpr int kTop = 23;

bool SameKey(const QByteArray& line, const char* key) {
  return fuzz::KeyOfLine(line).compare(key, Qt::CaseInsensitive) == 0;
}

bool OwnerOnly(const QString& path) {
  return QFile::permissions(path) ==
         (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// Whether one line of Invalid names `key`.
bool Named(const initini::TInitSettings& s, const char* key) {
  return s.Invalid.filter(QRegularExpression(QStringLiteral("^%1=").arg(QLatin1String(key)))).size() == 1;
}

void CheckSettings(const initini::TInitSettings& s) {
  FUZZ_CHECK(s.CommInterface >= -1 && s.CommInterface <= initini::ciUdp);
  // A value that is not valid is named once and read as none; one that is, is not named.
  FUZZ_CHECK(Named(s, "Serialport") == (s.Serialport == 0));
  FUZZ_CHECK(Named(s, "IpPort") == (s.IpPort == 0));
  if (s.CommInterface == -1) FUZZ_CHECK(Named(s, "CommInterface"));
  FUZZ_CHECK(s.Invalid.size() <= 4);
  if (s.PassCode) {
    const auto number = IniFile::ParseInteger(*s.PassCode);
    FUZZ_CHECK(*s.PassCode == initini::kDefaultPassCode || (number && *number >= 0 && *number <= 9999));
  }
}

bool Same(const initini::TInitSettings& a, const initini::TInitSettings& b) {
  return a.Serialport == b.Serialport && a.IpAddress == b.IpAddress && a.IpPort == b.IpPort &&
         a.CommInterface == b.CommInterface && a.AsciiSafe == b.AsciiSafe && a.Allow875Af == b.Allow875Af &&
         a.UsPty == b.UsPty && a.PassCode == b.PassCode && a.WindowLeft == b.WindowLeft &&
         a.WindowTop == b.WindowTop;
}

// A text the console may hold as the device address: one line of the input, without the blanks
// a read trims.
QString TextFrom(const QByteArray& bytes) {
  QByteArray t = bytes.left(30);
  t.replace('\n', '.').replace('\r', '.');
  return win1252::Decode(t).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(initini::kFileName, bytes);

  const initini::TInitSettings first = initini::ReadInitSettings(path, kLeft, kTop);
  CheckSettings(first);
  const QByteArray afterRead = testsupport::ReadFile(path);
  FUZZ_CHECK(OwnerOnly(path));
  // Only the missing keys were added; an empty passcode was filled in.
  FUZZ_CHECK(fuzz::LinesKept(bytes, afterRead, [](const QByteArray& l) { return SameKey(l, "PassCode"); }));
  {
    const IniFile ini(path);
    for (const char* key : {"EnableMulticoder", "EnableStereoCoder", "AsciiSafe", "Allow_875_AF", "US_PTY"})
      FUZZ_CHECK(ini.ValueExists(initini::kGeneral, key));
    FUZZ_CHECK(!ini.ReadBytes(initini::kGeneral, "PassCode", {}).isEmpty());
  }

  // Nothing is missing any more: a second read gives the same and writes nothing.
  const initini::TInitSettings second = initini::ReadInitSettings(path, kLeft, kTop);
  FUZZ_CHECK(Same(first, second));
  FUZZ_CHECK(testsupport::ReadFile(path) == afterRead);

  // What the console saves reads back as saved; the lines of other keys stay.
  initini::TSavedConnection c;
  c.IpAddress = TextFrom(bytes);
  c.IpPort = 1 + static_cast<int>(size * 7 % 65535);
  c.CommInterface = static_cast<int>(size % 3);
  c.Serialport = static_cast<int>(size % 255) + 1;
  c.WindowPos = QPoint(-static_cast<int>(size), static_cast<int>(qHashBits(data, size)));
  FUZZ_CHECK(initini::WriteConnection(path, c).isEmpty());
  const QByteArray afterSave = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(afterRead, afterSave, [](const QByteArray& l) {
    for (const char* key : {"IpAddress", "IpPort", "CommInterface", "Serialport", "H", "V"})
      if (SameKey(l, key)) return true;
    return false;
  }));
  const QString passCode = QString::number(qHashBits(data, size, 1) % 10000).rightJustified(4, u'0');
  FUZZ_CHECK(initini::WritePassCode(path, passCode).isEmpty());
  FUZZ_CHECK(OwnerOnly(path));
  const initini::TInitSettings saved = initini::ReadInitSettings(path, kLeft, kTop);
  FUZZ_CHECK(saved.IpAddress == c.IpAddress && saved.IpPort == c.IpPort);
  FUZZ_CHECK(saved.CommInterface == c.CommInterface && saved.Serialport == c.Serialport);
  FUZZ_CHECK(QPoint(saved.WindowLeft, saved.WindowTop) == c.WindowPos);
  FUZZ_CHECK(saved.PassCode == passCode);
  // Numbers that cannot be ports, no interface and a position not given are not written: the file
  // keeps the ports, the interface and the position it had.
  initini::TSavedConnection bad = c;
  bad.IpPort = size % 2 ? -1 : 65536;
  bad.Serialport = size % 2 ? 0 : 256;
  bad.CommInterface = -1;
  bad.WindowPos.reset();
  FUZZ_CHECK(initini::WriteConnection(path, bad).isEmpty());
  const initini::TInitSettings kept = initini::ReadInitSettings(path, kLeft, kTop);
  FUZZ_CHECK(kept.IpPort == c.IpPort && kept.Serialport == c.Serialport);
  FUZZ_CHECK(kept.CommInterface == c.CommInterface);
  FUZZ_CHECK(QPoint(kept.WindowLeft, kept.WindowTop) == c.WindowPos);
  // The passcode is stored enciphered, as lower-case hex.
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{8}$"));
  const QByteArray stored = IniFile(path).ReadBytes(initini::kGeneral, "PassCode", {});
  FUZZ_CHECK(hex.match(QString::fromLatin1(stored)).hasMatch());
  return 0;
}
