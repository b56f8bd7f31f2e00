// init.ini as the console reads and writes it, on any file: the read fills in the missing option
// keys and the passcode, keeps every other line and names each value it cannot use; against a
// plain reading of the file, every setting read is what the file gives for its key (its default
// where the key is missing or empty, none where its value is no number); a second read
// finds nothing to add; what the console saves (connection, window position, passcode) reads back
// as saved; the file stays readable by its owner only.
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <optional>

#include "console/core/device/InitIni.h"
#include "console/core/device/PassCodeCipher.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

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

// A number of "General" as a plain reading of the file gives it: the default where the key is
// missing or empty, no value where it is plainly no number; not settled where the reading cannot
// tell.
struct FileNumber {
  bool settled = false;
  std::optional<int> value;
};

FileNumber NumberInFile(const fuzz::PlainIni& ini, const char* key, int def) {
  const std::optional<QByteArray> text = ini.Text(initini::kGeneral, key, {});
  if (!text) return {};
  if (text->isEmpty()) return {true, def};
  const std::optional<int> number = ini.Integer(initini::kGeneral, key, 0);
  if (!number) return {};
  // Two defaults that give two results: the file's value is no number.
  if (number != ini.Integer(initini::kGeneral, key, 1)) return {true, std::nullopt};
  return {true, number};
}

void CheckSetting(const char* name, int read, std::optional<int> inFile) {
  if (!inFile) return;
  if (read != *inFile) std::fprintf(stderr, "fuzz: %s read as %d, the file gives %d\n", name, read, *inFile);
  FUZZ_CHECK(read == *inFile);
}

// Every setting of the first read against a plain reading of the file, where it settles it.
void CheckAsInFile(const QByteArray& file, const initini::TInitSettings& s) {
  const fuzz::PlainIni ini(file);
  // A port number outside its range, or none, is read as 0.
  const auto port = [&](const char* key, int def, int last) -> std::optional<int> {
    const FileNumber number = NumberInFile(ini, key, def);
    if (!number.settled) return std::nullopt;
    return number.value && *number.value >= 1 && *number.value <= last ? *number.value : 0;
  };
  CheckSetting("Serialport", s.Serialport, port("Serialport", 1, 255));
  CheckSetting("IpPort", s.IpPort, port("IpPort", initini::kDefaultIpPort, 65535));
  // No number or one below 0: none (-1); above 2: serial.
  if (const FileNumber comm = NumberInFile(ini, "CommInterface", initini::ciSerial); comm.settled)
    CheckSetting("CommInterface", s.CommInterface,
                 !comm.value || *comm.value < 0 ? -1
                 : *comm.value > 2              ? 0
                                                : *comm.value);
  if (const std::optional<QByteArray> address = ini.Text(initini::kGeneral, "IpAddress", {})) {
    if (s.IpAddress != win1252::Decode(*address))
      std::fprintf(stderr, "fuzz: IpAddress read as %s\n", qPrintable(s.IpAddress));
    FUZZ_CHECK(s.IpAddress == win1252::Decode(*address));
  }
  const auto flag = [&](const char* key, bool def) -> std::optional<int> {
    const std::optional<bool> on = ini.Bool(initini::kGeneral, key, def);
    return on ? std::optional<int>(*on) : std::nullopt;
  };
  CheckSetting("AsciiSafe", s.AsciiSafe, flag("AsciiSafe", true));
  CheckSetting("Allow_875_AF", s.Allow875Af, flag("Allow_875_AF", false));
  CheckSetting("US_PTY", s.UsPty, flag("US_PTY", false));
  CheckSetting("H", s.WindowLeft, ini.Integer(initini::kWindowPos, "H", kLeft));
  CheckSetting("V", s.WindowTop, ini.Integer(initini::kWindowPos, "V", kTop));
  // The stored passcode: the default where there is none, the deciphered digits where they are
  // plainly a passcode.
  const std::optional<QByteArray> stored = ini.Text(initini::kGeneral, "PassCode", {});
  if (!stored) return;
  std::optional<QString> passCode;
  if (stored->isEmpty()) {
    passCode = QString::fromLatin1(initini::kDefaultPassCode);
  } else if (const auto plain = DecipherFromHex(win1252::Decode(*stored), PassCodeKey())) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (digits.match(QString::fromLatin1(*plain)).hasMatch()) passCode = QString::fromLatin1(*plain);
  }
  if (passCode) FUZZ_CHECK(s.PassCode == passCode);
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
  CheckAsInFile(bytes, first);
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
