#include "console/core/rds/RdsFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "console/core/rds/AfCodes.h"
#include "console/core/rds/RdsRecords.h"
#include "console/core/rds/RdsTypes.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"

namespace {

const QString kVersion = QStringLiteral("Version");
const QString kSettings = QStringLiteral("RDSSettings");

constexpr int kDefaultDuration = 5;
constexpr int kDefaultPty = 9;
constexpr quint16 kDefaultPi = 0x5000;
const QByteArray kDefaultPsText(kPsRoom, ' ');
constexpr char kKeptSpace = '\xFF';

QString Key(const char* format, int i) {
  return QString::asprintf(format, i);
}
QString Key(const char* format, int i, int j) {
  return QString::asprintf(format, i, j);
}

// A line of the file holds no line break: one in a text is stored as a space.
QByteArray OneLine(QByteArray bytes) {
  return bytes.replace('\r', ' ').replace('\n', ' ');
}

// The blanks that a value of the file loses at its ends.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// PS and RadioText texts keep their leading spaces (stored as 0xFF); names lose them.
enum class TLeadingSpaces : int { Lost = 0, Kept = 1 };

// The one rule for what a text loaded from the file holds: what a save of it writes back as the
// same value, so that a file loaded, saved and loaded again gives the same data set. `value` is
// the key's value as the settings file reads it (no line break in it, the blanks around it
// already gone). A kept run of leading spaces is stored as 0xFF, so the value's whole leading run
// of 0xFF and spaces reads as spaces. The text is cut to its field, and blanks that the cut leaves
// at its end go, as the file would lose them.
QByteArray LoadedText(QByteArray value, qsizetype room, TLeadingSpaces leading) {
  qsizetype begin = 0;
  qsizetype keptSpaces = 0;
  if (leading == TLeadingSpaces::Kept) {
    while (keptSpaces < value.size() && (value[keptSpaces] == ' ' || value[keptSpaces] == kKeptSpace))
      value[keptSpaces++] = ' ';
  } else {
    while (begin < value.size() && IsBlank(value[begin])) ++begin;
  }
  QByteArray text = value.mid(begin, room);
  qsizetype end = text.size();
  while (end > keptSpaces && IsBlank(text[end - 1])) --end;
  text.truncate(end);
  return text;
}

// A PS or RadioText text as stored: 8-bit, its leading spaces as 0xFF.
QByteArray StoredText(const QString& text) {
  return ReplaceLeadingChar(OneLine(win1252::Encode(text)), ' ', kKeptSpace);
}

QString TextOfStored(const QByteArray& value, int room) {
  return win1252::Decode(LoadedText(value, room, TLeadingSpaces::Kept));
}

QByteArray NameOfStored(const QByteArray& value) {
  return LoadedText(value, TAfListRecord::kNameRoom, TLeadingSpaces::Lost);
}

// Reads keys and notes the first one that holds no valid value.
class SettingsReader {
 public:
  explicit SettingsReader(const IniFile& ini) : ini_(ini) {}

  int Integer(const QString& section, const QString& key, int def) {
    // An empty value is no value, as a missing key.
    const QByteArray bytes = ini_.ReadBytes(section, key, {});
    if (bytes.isEmpty()) return def;
    const QString text = win1252::Decode(bytes);
    const std::optional<int> value = IniFile::ParseInteger(text);
    if (!value) {
      Fail(key, text);
      return def;
    }
    return *value;
  }
  bool Bool(const QString& key) { return Integer(kSettings, key, 0) != 0; }
  QByteArray Bytes(const QString& key, const QByteArray& def) const {
    return ini_.ReadBytes(kSettings, key, def);
  }
  void Fail(const QString& key, const QString& text) {
    if (error_.isEmpty()) error_ = QStringLiteral("%1=%2 is no valid value").arg(key, text);
  }
  const QString& Error() const { return error_; }

 private:
  const IniFile& ini_;
  QString error_;
};

// A duration as the grid's spin box can hold it.
int DurationOf(int value) {
  return std::clamp(value, 0, 255);
}

quint16 PiOfText(const QString& text) {
  bool ok = !text.isEmpty();
  for (const QChar c : text) ok = ok && QStringLiteral("0123456789abcdefABCDEF").contains(c);
  return ok ? static_cast<quint16>(text.right(4).toUInt(nullptr, 16)) : kDefaultPi;
}

}  // namespace

QByteArray ReplaceLeadingChar(const QByteArray& text, char from, char to) {
  QByteArray out = text;
  for (char& c : out) {
    if (c != from) break;
    c = to;
  }
  return out;
}

void WriteRdsSettings(IniFile& ini, const TRdsDataSet& d, TRdsFileVersion version) {
  ini.WriteInteger(kVersion, QStringLiteral("FileVersionMaj"), version.Maj);
  ini.WriteInteger(kVersion, QStringLiteral("FileVersionMin"), version.Min);
  ini.WriteBytes(kSettings, QStringLiteral("StationID"), win1252::Encode(d.StationId));
  for (int i = 0; i < kPsCount; ++i) {
    ini.WriteBytes(kSettings, Key("PSN_String%d", i), StoredText(d.Ps[i].Text));
    ini.WriteInteger(kSettings, Key("PSN_Duration%d", i), d.Ps[i].Duration);
  }
  for (int i = 0; i < kAfListCount; ++i) {
    const TAfListRecord& list = d.AfLists[i];
    ini.WriteInteger(kSettings, Key("AF_List_%d_FreqsCount", i), list.CountCode - kAfCountBase);
    ini.WriteBytes(kSettings, Key("AF_List_%d_ListName", i), list.ListName);
    for (int j = 0; j < kAfSlotCount; ++j) {
      ini.WriteInteger(kSettings, Key("AF_List_%d_Freq_%d", i, j), list.AfCodes[j]);
      ini.WriteBytes(kSettings, Key("AF_List_%d_Name_%d", i, j), list.AfNames[j]);
    }
  }
  ini.WriteInteger(kSettings, QStringLiteral("PTY"), d.Pty);
  ini.WriteBytes(kSettings, QStringLiteral("PI"), win1252::Encode(d.PiText));
  for (int i = 0; i < kRtCount; ++i) {
    ini.WriteBytes(kSettings, Key("Rtext%d", i), StoredText(d.Rt[i].Text));
    ini.WriteInteger(kSettings, Key("RT%d", i), d.Rt[i].Duration);
  }
  const std::pair<const char*, bool> boxes[] = {
      {"TP", d.Tp},
      {"TA", d.Ta},
      {"Music", d.Music},
      {"Stereo", d.Stereo},
      {"ArtificialHead", d.ArtificialHead},
      {"Compressed", d.Compressed},
      {"RadioTextEnabled", d.RadioTextEnabled},
      {"RdsAudioMute", d.RdsAudioMute},
  };
  for (const auto& [key, on] : boxes) ini.WriteBool(kSettings, QLatin1String(key), on);
}

TRdsFileLoad ReadRdsSettings(const IniFile& ini, double lowestAfFreq, int currentVersionMin) {
  TRdsFileLoad load;
  SettingsReader r(ini);
  TRdsDataSet& d = load.Data;
  load.Version.Maj = r.Integer(kVersion, QStringLiteral("FileVersionMaj"), 0);
  load.Version.Min = r.Integer(kVersion, QStringLiteral("FileVersionMin"), currentVersionMin);

  d.StationId = win1252::Decode(
      LoadedText(r.Bytes(QStringLiteral("StationID"), {}), kStationIdRoom, TLeadingSpaces::Lost));
  for (int i = 0; i < kPsCount; ++i) {
    d.Ps[i].Text = TextOfStored(r.Bytes(Key("PSN_String%d", i), kDefaultPsText), kPsRoom);
    d.Ps[i].Duration = DurationOf(r.Integer(kSettings, Key("PSN_Duration%d", i), kDefaultDuration));
    if (r.Bool(Key("PSN_Enabled%d", i))) d.Ps[i].Duration = 0;
  }
  for (int i = 0; i < kAfListCount; ++i) {
    TAfListRecord& list = d.AfLists[i];
    list.CountCode =
        static_cast<quint8>(r.Integer(kSettings, Key("AF_List_%d_FreqsCount", i), 0) + kAfCountBase);
    list.ListName = NameOfStored(r.Bytes(Key("AF_List_%d_ListName", i), {}));
    for (int j = 0; j < kAfSlotCount; ++j) {
      // A number that is no code (beyond 255 too) is an empty slot, never its low 8 bits: those
      // would name a frequency the file does not.
      const int code = r.Integer(kSettings, Key("AF_List_%d_Freq_%d", i, j), kAfFiller);
      list.AfCodes[j] = AfCodeAccepted(code, lowestAfFreq) ? static_cast<quint8>(code) : kAfFiller;
      list.AfNames[j] = NameOfStored(r.Bytes(Key("AF_List_%d_Name_%d", i, j), {}));
    }
  }
  d.Pty = r.Integer(kSettings, QStringLiteral("PTY"), kDefaultPty);
  if (d.Pty < 0 || d.Pty >= kPtyCount) r.Fail(QStringLiteral("PTY"), QString::number(d.Pty));
  d.PiText = QString::asprintf("%02X", PiOfText(ini.ReadString(kSettings, QStringLiteral("PI"), {})));
  for (int i = 0; i < kRtCount; ++i) {
    d.Rt[i].Text = TextOfStored(r.Bytes(Key("Rtext%d", i), {}), kRtRoom);
    d.Rt[i].Duration = DurationOf(r.Integer(kSettings, Key("RT%d", i), kDefaultDuration));
  }
  d.Tp = r.Bool(QStringLiteral("TP"));
  d.Ta = r.Bool(QStringLiteral("TA"));
  d.Music = r.Bool(QStringLiteral("Music"));
  d.Stereo = r.Bool(QStringLiteral("Stereo"));
  d.ArtificialHead = r.Bool(QStringLiteral("ArtificialHead"));
  d.Compressed = r.Bool(QStringLiteral("Compressed"));
  d.RadioTextEnabled = r.Bool(QStringLiteral("RadioTextEnabled"));
  load.MuteOffered = load.Version.Min > 0;
  if (load.MuteOffered) d.RdsAudioMute = r.Bool(QStringLiteral("RdsAudioMute"));

  load.Error = r.Error();
  load.Ok = load.Error.isEmpty();
  return load;
}

TRdsFileLoad LoadRdsFile(const QString& path, double lowestAfFreq, int currentVersionMin) {
  // A file that is there must be readable: the settings class would read it as empty.
  if (QFileInfo::exists(path)) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
      TRdsFileLoad failed;
      failed.Error = f.errorString().isEmpty() ? QStringLiteral("not a file") : f.errorString();
      return failed;
    }
  }
  return ReadRdsSettings(IniFile(path), lowestAfFreq, currentVersionMin);
}

QString SaveRdsFile(const QString& path, const TRdsDataSet& data, TRdsFileVersion version) {
  IniFile ini(path);
  WriteRdsSettings(ini, data, version);
  return ini.UpdateFile() ? QString() : ini.ErrorString();
}
