#include "rds_bridge/core/BridgeConfig.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include "device_comm/IPSerComm.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/FeedReaders.h"

namespace {

QByteArray Read8Bit(const IniFile& ini, const QString& section, const QString& key, const QByteArray& def) {
  return FFToSpaces(ini.ReadBytes(section, key, SpacesToFF(def)));
}

void Write8Bit(IniFile& ini, const QString& section, const QString& key, const QByteArray& value) {
  ini.WriteBytes(section, key, SpacesToFF(value));
}

// Writes the changes to the file: empty, or the reason it could not be written.
QString SaveFile(IniFile& ini) {
  return ini.UpdateFile() ? QString() : ini.ErrorString();
}

// What a value the key cannot take gives: the field's value before the read, its default.
QString DefaultUsed(const QString& held) {
  return QStringLiteral("the default, %1, is used").arg(held);
}

// How a field's value stands in the file. Read gives the value the file holds, or `held` where
// the key is missing, empty or holds no value of the kind; for a value that the field does not take
// as written, `invalid` says why and what is used instead ("is not a number: ..."). Write puts
// the value.
struct Flag {
  static bool Read(const IniFile& ini, const QString& section, const QString& key, bool held,
                   QString& invalid) {
    const std::optional<int> number = ini.ReadNumber(section, key, held ? 1 : 0);
    if (number) return *number != 0;
    invalid = QStringLiteral("is not a number (0 off, 1 on): ") + DefaultUsed(held ? "1" : "0");
    return held;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, bool value) {
    ini.WriteBool(section, key, value);
  }
};

struct Number {
  static int Read(const IniFile& ini, const QString& section, const QString& key, int held,
                  QString& invalid) {
    const std::optional<int> number = ini.ReadNumber(section, key, held);
    if (number) return *number;
    invalid = QStringLiteral("is not a number: ") + DefaultUsed(QString::number(held));
    return held;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, int value) {
    ini.WriteInteger(section, key, value);
  }
};

// FileType: one of the layouts the readers know; no layout chosen, nothing written. A number that
// names no layout is kept, and no file is read with it.
struct Layout : Number {
  static int Read(const IniFile& ini, const QString& section, const QString& key, int held,
                  QString& invalid) {
    const std::optional<int> number = ini.ReadNumber(section, key, held);
    const QString notALayout =
        QStringLiteral("is not a layout (%1 to %2): ").arg(ftXautomationFm).arg(ftNext);
    if (!number) {
      invalid = notALayout + QStringLiteral("none is chosen");  // the default, kNoFeedType
      return held;
    }
    if (*number != kNoFeedType && (*number < ftXautomationFm || *number > ftNext))
      invalid = notALayout + QStringLiteral("no now-playing file is read");
    return *number;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, int value) {
    if (value != kNoFeedType) Number::Write(ini, section, key, value);
  }
};

// The path to the encoder, "Coder interface": 0 serial (also below 0), 1 TCP, 2 UDP (also above 2).
struct Interface : Number {
  static int Read(const IniFile& ini, const QString& section, const QString& key, int held,
                  QString& invalid) {
    const std::optional<int> number = ini.ReadNumber(section, key, held);
    const int item = number.value_or(held);
    const int path = item < 1 ? 0 : item == 1 ? 1 : 2;
    if (!number || path != item)
      invalid = QStringLiteral("is not an interface (0 serial, 1 TCP, 2 UDP): %1 is used")
                    .arg(path == 0   ? QStringLiteral("the serial port")
                         : path == 1 ? QStringLiteral("TCP")
                                     : QStringLiteral("UDP"));
    return path;
  }
};

struct Baud : Number {
  static int Read(const IniFile& ini, const QString& section, const QString& key, int held,
                  QString& invalid) {
    const std::optional<int> baud = ini.ReadNumber(section, key, held);
    for (int allowed : {1200, 2400, 4800, 9600, 19200, 38400})
      if (baud == allowed) return allowed;
    invalid = QStringLiteral("is not a baud rate (1200, 2400, 4800, 9600, 19200, 38400): ") +
              DefaultUsed(QString::number(held));
    return held;
  }
};

struct DataBitCount : Number {
  static int Read(const IniFile& ini, const QString& section, const QString& key, int held,
                  QString& invalid) {
    const std::optional<int> bits = ini.ReadNumber(section, key, held);
    if (bits && *bits >= 4 && *bits <= 8) return *bits;
    invalid = QStringLiteral("is not a number of data bits (4 to 8): ") + DefaultUsed(QString::number(held));
    return held;
  }
};

// "N", "O" or "E", in either case.
struct ParityLetter {
  static QString Of(Parity value) {
    return value == Parity::paOdd ? "O" : value == Parity::paEven ? "E" : "N";
  }
  static Parity Read(const IniFile& ini, const QString& section, const QString& key, Parity held,
                     QString& invalid) {
    const QString letter = ini.ReadString(section, key, QString()).toUpper();
    for (const Parity kind : {Parity::paNone, Parity::paOdd, Parity::paEven})
      if (letter == Of(kind)) return kind;
    if (!letter.isEmpty()) invalid = QStringLiteral("is not a parity (N, O or E): ") + DefaultUsed(Of(held));
    return held;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, Parity value) {
    ini.WriteString(section, key, Of(value));
  }
};

// 1, 15 (one and a half) or 2.
struct StopBitCode {
  static int Of(StopBits value) { return value == StopBits::sb15 ? 15 : value == StopBits::sb2 ? 2 : 1; }
  static StopBits Read(const IniFile& ini, const QString& section, const QString& key, StopBits held,
                       QString& invalid) {
    const std::optional<int> code = ini.ReadNumber(section, key, Of(held));
    for (const StopBits kind : {StopBits::sb1, StopBits::sb15, StopBits::sb2})
      if (code == Of(kind)) return kind;
    invalid = QStringLiteral("is not a number of stop bits (1, 15 for one and a half, 2): ") +
              DefaultUsed(QString::number(Of(held)));
    return held;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, StopBits value) {
    ini.WriteInteger(section, key, Of(value));
  }
};

// Texts take every value.
struct Text {
  static QString Read(const IniFile& ini, const QString& section, const QString& key, const QString& held,
                      QString& /*invalid*/) {
    return ini.ReadString(section, key, held);
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, const QString& value) {
    ini.WriteString(section, key, value);
  }
};

// A text of the 0xFF rule, held as text.
struct SpacedText {
  static QString Read(const IniFile& ini, const QString& section, const QString& key, const QString& held,
                      QString& /*invalid*/) {
    return win1252::Decode(Read8Bit(ini, section, key, win1252::Encode(held)));
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, const QString& value) {
    Write8Bit(ini, section, key, win1252::Encode(value));
  }
};

// A text of the 0xFF rule, held as the encoder's bytes.
struct SpacedBytes {
  static QByteArray Read(const IniFile& ini, const QString& section, const QString& key,
                         const QByteArray& held, QString& /*invalid*/) {
    return Read8Bit(ini, section, key, held);
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, const QByteArray& value) {
    Write8Bit(ini, section, key, value);
  }
};

// A decimal number with "." as separator; anything else, an empty value or one beyond the range
// of the single-precision value included, keeps what is held. Written with up to 15 digits.
struct Decimal {
  static QString Of(float value) { return QString::number(static_cast<double>(value), 'g', 15); }
  static float Read(const IniFile& ini, const QString& section, const QString& key, float held,
                    QString& invalid) {
    const QString text = ini.ReadString(section, key, QString());
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (ok && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      return static_cast<float>(v);
    if (!text.isEmpty())
      invalid = QStringLiteral("is not a decimal number (with \".\" before its fraction): ") +
                DefaultUsed(Of(held));
    return held;
  }
  static void Write(IniFile& ini, const QString& section, const QString& key, float value) {
    ini.WriteString(section, key, Of(value));
  }
};

// `Custom`: only whether it names the customer mode is kept, and nothing is written.
struct CustomerWord {
  static bool Read(const IniFile& ini, const QString& section, const QString& key, bool /*held*/,
                   QString& /*invalid*/) {
    return ini.ReadString(section, key, QString()).toUpper() == QLatin1String(kCustomerWord);
  }
};

// What the program does with a key besides reading it: write it back when missing, save it.
enum : unsigned { kRead = 0, kBack = 1, kSaved = 2 };

// A row of the table: the key, the field that holds it (whose in-class default is the key's
// default) and how its value stands in the file.
template <typename Format, auto Field>
constexpr TSettingsKey Key(const char* section, const char* key, unsigned use) {
  TSettingsKey row{section,
                   key,
                   (use & kBack) != 0,
                   (use & kSaved) != 0,
                   [](const IniFile& ini, const TSettingsKey& k, TBridgeSettings& s) {
                     QString invalid;
                     s.*Field = Format::Read(ini, k.Section, k.Key, s.*Field, invalid);
                     return invalid;
                   },
                   nullptr};
  if constexpr (requires { &Format::Write; })
    row.Write = [](IniFile& ini, const TSettingsKey& k, const TBridgeSettings& s) {
      Format::Write(ini, k.Section, k.Key, s.*Field);
    };
  return row;
}

using S = TBridgeSettings;

// In the order of SettingsKeys().
constexpr TSettingsKey kKeys[] = {
    Key<Flag, &S::Page_Visible>("UECP_relay", "Page_Visible", kBack),
    Key<SpacedText, &S::RtextIdleString>("UECP_relay", "RtextIdleString", kSaved),
    Key<Flag, &S::Use_UECP_protocol>("UECP_relay", "Use_UECP_protocol", kSaved),
    Key<Flag, &S::Use_Native_protocol>("UECP_relay", "Use_Native_protocol", kSaved),

    Key<Flag, &S::DebugActive>("Debug", "Active", kBack),

    Key<Flag, &S::Compatible>("OldXauto", "Compatible", kBack),
    Key<Text, &S::RT_STOPCMD>("OldXauto", "RT+STOPCMD", kBack),
    Key<Text, &S::RT_PAUSECMD>("OldXauto", "RT+PAUSECMD", kBack),
    Key<Text, &S::TAONCMD>("OldXauto", "TAONCMD", kBack),

    Key<Flag, &S::Unidirectional_Link>("Connection", "Unidirectional_Link", kBack | kSaved),
    Key<Flag, &S::Comm_Waits_Answer>("Connection", "Comm_Waits_Answer", kBack),
    Key<Baud, &S::Baudrate>("Connection", "Baudrate", kBack),
    Key<DataBitCount, &S::DataBits>("Connection", "DataBits", kBack),
    Key<ParityLetter, &S::Parity>("Connection", "Parity", kBack),
    Key<StopBitCode, &S::StopBits>("Connection", "StopBits", kBack),

    Key<Number, &S::OffsetMins>("General", "OffsetMins", kBack),
    Key<CustomerWord, &S::Velmorastendiqua>("General", "Custom", kRead),
    Key<Text, &S::MyId>("General", "MyId", kSaved),
    Key<Text, &S::IpCommAddress>("General", "IpCommAddress", kSaved),
    Key<Number, &S::IpCommPort>("General", "IpCommPort", kSaved),
    Key<Interface, &S::CommInterface>("General", "CommInterface", kSaved),
    Key<Flag, &S::SaveLog>("General", "SaveLog", kSaved),
    Key<Text, &S::FilePath>("General", "FilePath", kSaved),
    Key<Text, &S::FileName>("General", "FileName", kSaved),
    Key<Text, &S::AltFileName>("General", "AltFileName", kSaved),
    Key<Number, &S::CommPort>("General", "CommPort", kSaved),
    Key<Number, &S::TAMaxDuration>("General", "TAMaxDuration", kSaved),
    Key<Number, &S::MaxJobTime>("General", "MaxJobTime", kSaved),
    Key<Layout, &S::FileType>("General", "FileType", kSaved),
    Key<Flag, &S::EnableRT>("General", "EnableRT", kSaved),
    Key<Flag, &S::EnableTA>("General", "EnableTA", kSaved),
    Key<Flag, &S::RawXML>("General", "RawXML", kSaved),
    Key<Flag, &S::SendUpperCase>("General", "SendUpperCase", kSaved),
    Key<Flag, &S::UseScheduler>("General", "UseScheduler", kSaved),
    Key<Flag, &S::UseFilter>("General", "UseFilter", kSaved),
    Key<Flag, &S::ShowLog>("General", "ShowLog", kSaved),
    Key<Flag, &S::CopyRdsFile>("General", "CopyRdsFile", kSaved),
    Key<SpacedText, &S::RawTitleIDString>("General", "RawTitleIDString", kSaved),
    Key<SpacedText, &S::RawArtistIDString>("General", "RawArtistIDString", kSaved),
    Key<SpacedBytes, &S::RawTextSeparator>("General", "RawTextSeparator", kSaved),
    Key<Number, &S::RawTitleItem>("General", "RawTitleItem", kSaved),
    Key<Number, &S::RawArtistItem>("General", "RawArtistItem", kSaved),
    Key<Flag, &S::RawMustArtistAndTitle>("General", "RawMustArtistAndTitle", kSaved),
    Key<Flag, &S::HideTrafficTitle>("General", "HideTrafficTitle", kSaved),
    Key<SpacedBytes, &S::TaTrigger>("General", "TaTrigger", kSaved),
    Key<SpacedBytes, &S::Prefix>("General", "Prefix", kSaved),
    Key<SpacedBytes, &S::Separator>("General", "Separator", kSaved),
    Key<SpacedBytes, &S::Suffix>("General", "Suffix", kSaved),

    Key<Flag, &S::SendCT>("ClockTime", "SendCT", kSaved),
    Key<Number, &S::OffsetSign>("ClockTime", "OffsetSign", kSaved),
    Key<Decimal, &S::OffsetValue>("ClockTime", "OffsetValue", kSaved),

    Key<Number, &S::ScrollSpeed>("DynPSN", "ScrollSpeed", kSaved),
    Key<Number, &S::WordSpeed>("DynPSN", "WordSpeed", kSaved),
    Key<Flag, &S::SendRtToPSN>("DynPSN", "SendRtToPSN", kSaved),
    Key<Number, &S::RepetitionDelay>("DynPSN", "RepetitionDelay", kSaved),
    Key<Number, &S::BlankDuration>("DynPSN", "BlankDuration", kSaved),
    Key<Flag, &S::CenterPSN>("DynPSN", "CenterPSN", kSaved),
    Key<SpacedBytes, &S::PSNPrefix>("DynPSN", "PSNPrefix", kSaved),
    Key<SpacedBytes, &S::PSNSuffix>("DynPSN", "PSNSuffix", kSaved),
    Key<SpacedBytes, &S::PSNSeparator>("DynPSN", "PSNSeparator", kSaved),
    Key<Flag, &S::ResetPSIdx>("DynPSN", "ResetPSIdx", kSaved),
    Key<Flag, &S::SyncStart>("DynPSN", "SyncStart", kSaved),
};

}  // namespace

std::span<const TSettingsKey> SettingsKeys() {
  return kKeys;
}

TProgramFolder BridgeFolder() {
  return ProgramFolder(QStringLiteral("Tressik"), "TRESSIK_HOME");
}

QString ProgramDir() {
  return BridgeFolder().Path + "/";
}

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

QString ReadSettings(const QString& iniPath, TBridgeSettings& settings, QStringList& invalid) {
  static const TBridgeSettings kDefaults;
  IniFile ini(iniPath);
  settings = kDefaults;
  invalid.clear();
  for (const TSettingsKey& key : kKeys) {
    if (key.WrittenBack && !ini.ValueExists(key.Section, key.Key)) key.Write(ini, key, kDefaults);
    if (const QString why = key.Read(ini, key, settings); !why.isEmpty())
      invalid << QStringLiteral("%1=%2 %3")
                     .arg(QLatin1String(key.Key), ini.ReadString(key.Section, key.Key, QString()), why);
  }
  if (!settings.Page_Visible) {
    // UECP is a beta feature: without its page it cannot be on.
    settings.Use_UECP_protocol = false;
    settings.Use_Native_protocol = true;
  }
  settings.MainFile = settings.FilePath + settings.FileName;
  return SaveFile(ini);
}

QString WriteSettings(const QString& iniPath, const TBridgeSettings& settings) {
  TBridgeSettings saved = settings;
  // The customer mode may be watching the alternative file; the file keeps the main one.
  if (saved.Velmorastendiqua) {
    SplitFolderAndName(saved.MainFile, saved.FilePath, saved.FileName);
    // A name that begins with a blank would lose it at the next read, which trims values: the
    // main file then stays whole in the folder key, as a file that named it so was read.
    if (saved.FileName.startsWith(u' ') || saved.FileName.startsWith(u'\t')) {
      saved.FilePath = saved.MainFile;
      saved.FileName.clear();
    }
  }
  IniFile ini(iniPath);
  for (const TSettingsKey& key : kKeys)
    if (key.Saved) key.Write(ini, key, saved);
  return SaveFile(ini);
}
