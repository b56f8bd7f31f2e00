// tressik.ini, the RDS bridge's settings, on any content. Read: every setting is what a plain
// reading of the file gives for its key (the key's default where the file lacks it, or where a
// number or flag holds no number; the texts of the 0xFF rule with each 0xFF as a space); the keys
// that must be present are there afterwards and nothing else of the file changed; without the
// UECP page UECP is off and the native protocol on; the serial line takes only values the port
// has. Saved and read again by a fresh process, every setting is what it was (the texts with
// spaces at either end included); a second save writes the same bytes; the save keeps every line
// it does not write, and names no value its key does not take that the first read did not name.
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "device_comm/IPSerComm.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

namespace {

const QString kFile = QStringLiteral("tressik.ini");

// Every setting as text, named by its key, so that two reads compare as lists.
QStringList Settings(const TBridgeSettings& v, bool withFileAndPath) {
  QStringList s;
  auto add = [&](const char* key, const auto& value) {
    QString text;
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QByteArray>)
      text = QString::fromLatin1(value.toHex());
    else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
      text = value;
    else if constexpr (std::is_enum_v<std::decay_t<decltype(value)>>)
      text = QString::number(static_cast<int>(value));
    else
      text = QString::number(value);
    s << QString::fromLatin1(key) + "=" + text;
  };
  add("Page_Visible", v.Page_Visible);
  add("Use_UECP_protocol", v.Use_UECP_protocol);
  add("Use_Native_protocol", v.Use_Native_protocol);
  add("Compatible", v.Compatible);
  add("RT+STOPCMD", v.RT_STOPCMD);
  add("RT+PAUSECMD", v.RT_PAUSECMD);
  add("TAONCMD", v.TAONCMD);
  add("Unidirectional_Link", v.Unidirectional_Link);
  add("Comm_Waits_Answer", v.Comm_Waits_Answer);
  add("Baudrate", v.Baudrate);
  add("DataBits", v.DataBits);
  add("Parity", v.Parity);
  add("StopBits", v.StopBits);
  add("MyId", v.MyId);
  add("OffsetMins", v.OffsetMins);
  add("SaveLog", v.SaveLog);
  add("MaxJobTime", v.MaxJobTime);
  add("FileType", v.FileType);
  add("SendUpperCase", v.SendUpperCase);
  add("UseScheduler", v.UseScheduler);
  add("UseFilter", v.UseFilter);
  if (withFileAndPath) {
    add("FilePath", v.FilePath);
    add("FileName", v.FileName);
  }
  add("MainFile", v.MainFile);
  add("CommPort", v.CommPort);
  add("Prefix", v.Prefix);
  add("Separator", v.Separator);
  add("Suffix", v.Suffix);
  add("TaTrigger", v.TaTrigger);
  add("HideTrafficTitle", v.HideTrafficTitle);
  add("EnableTA", v.EnableTA);
  add("EnableRT", v.EnableRT);
  add("TAMaxDuration", v.TAMaxDuration);
  add("ShowLog", v.ShowLog);
  add("CopyRdsFile", v.CopyRdsFile);
  add("RawTextSeparator", v.RawTextSeparator);
  add("RawTitleItem", v.RawTitleItem);
  add("RawArtistItem", v.RawArtistItem);
  add("RawMustArtistAndTitle", v.RawMustArtistAndTitle);
  add("RawTitleIDString", v.RawTitleIDString);
  add("RawArtistIDString", v.RawArtistIDString);
  add("SendCT", v.SendCT);
  add("OffsetSign", v.OffsetSign);
  add("OffsetValue", static_cast<double>(v.OffsetValue));
  add("ScrollSpeed", v.ScrollSpeed);
  add("WordSpeed", v.WordSpeed);
  add("SendRtToPSN", v.SendRtToPSN);
  add("RepetitionDelay", v.RepetitionDelay);
  add("BlankDuration", v.BlankDuration);
  add("CenterPSN", v.CenterPSN);
  add("PSNPrefix", v.PSNPrefix);
  add("PSNSuffix", v.PSNSuffix);
  add("PSNSeparator", v.PSNSeparator);
  add("ResetPSIdx", v.ResetPSIdx);
  add("SyncStart", v.SyncStart);
  add("IpCommAddress", v.IpCommAddress);
  add("IpCommPort", v.IpCommPort);
  add("CommInterface", v.CommInterface);
  add("RtextIdleString", v.RtextIdleString);
  add("Custom", v.Velmorastendiqua);
  add("Debug/Active", v.DebugActive);
  add("RawXML", v.RawXML);
  add("AltFileName", v.AltFileName);
  return s;
}

// The keys a save writes.
const QSet<QByteArray> kSaved = {"rtextidlestring",
                                 "use_uecp_protocol",
                                 "use_native_protocol",
                                 "unidirectional_link",
                                 "myid",
                                 "ipcommaddress",
                                 "ipcommport",
                                 "comminterface",
                                 "savelog",
                                 "filepath",
                                 "filename",
                                 "altfilename",
                                 "commport",
                                 "tamaxduration",
                                 "maxjobtime",
                                 "filetype",
                                 "enablert",
                                 "enableta",
                                 "rawxml",
                                 "senduppercase",
                                 "usescheduler",
                                 "usefilter",
                                 "showlog",
                                 "copyrdsfile",
                                 "rawtitleidstring",
                                 "rawartistidstring",
                                 "rawtextseparator",
                                 "rawtitleitem",
                                 "rawartistitem",
                                 "rawmustartistandtitle",
                                 "hidetraffictitle",
                                 "tatrigger",
                                 "prefix",
                                 "separator",
                                 "suffix",
                                 "sendct",
                                 "offsetsign",
                                 "offsetvalue",
                                 "scrollspeed",
                                 "wordspeed",
                                 "sendrttopsn",
                                 "repetitiondelay",
                                 "blankduration",
                                 "centerpsn",
                                 "psnprefix",
                                 "psnsuffix",
                                 "psnseparator",
                                 "resetpsidx",
                                 "syncstart"};

// How a key is read: a flag, an integer, a text, or a text of the 0xFF rule held as bytes or as
// text.
enum class Kind : int { Bool = 0, Int = 1, Text = 2, Bytes8 = 3, Text8 = 4 };

struct FileKey {
  const char* Section;
  const char* Key;
  Kind Type;
  const char* Default;  // as read: "1"/"0", a number, a text
};

// The keys read as they stand, with their defaults; the keys whose reading does more are
// worked out in AsInFile().
constexpr FileKey kKeys[] = {
    {"UECP_relay", "RtextIdleString", Kind::Text8,
     "                                                                "},
    {"Debug", "Active", Kind::Bool, "0"},
    {"OldXauto", "Compatible", Kind::Bool, "0"},
    {"OldXauto", "RT+STOPCMD", Kind::Text, "-"},
    {"OldXauto", "RT+PAUSECMD", Kind::Text, "*"},
    {"OldXauto", "TAONCMD", Kind::Text, "TA ON"},
    {"General", "MyId", Kind::Text, ""},
    {"General", "IpCommAddress", Kind::Text, ""},
    {"General", "IpCommPort", Kind::Int, "54000"},
    {"General", "OffsetMins", Kind::Int, "1"},
    {"General", "SaveLog", Kind::Bool, "0"},
    {"General", "MaxJobTime", Kind::Int, "-1"},
    {"General", "FileType", Kind::Int, "65535"},
    {"General", "SendUpperCase", Kind::Bool, "0"},
    {"General", "UseScheduler", Kind::Bool, "0"},
    {"General", "UseFilter", Kind::Bool, "0"},
    {"General", "FilePath", Kind::Text, "c:\\"},
    {"General", "FileName", Kind::Text, ""},
    {"General", "AltFileName", Kind::Text, ""},
    {"General", "CommPort", Kind::Int, "1"},
    {"General", "Prefix", Kind::Bytes8, ""},
    {"General", "Separator", Kind::Bytes8, " - "},
    {"General", "Suffix", Kind::Bytes8, ""},
    {"General", "TaTrigger", Kind::Bytes8, ""},
    {"General", "HideTrafficTitle", Kind::Bool, "0"},
    {"General", "EnableTA", Kind::Bool, "0"},
    {"General", "EnableRT", Kind::Bool, "0"},
    {"General", "TAMaxDuration", Kind::Int, "600"},
    {"General", "RawXML", Kind::Bool, "0"},
    {"General", "ShowLog", Kind::Bool, "1"},
    {"General", "CopyRdsFile", Kind::Bool, "1"},
    {"General", "RawTextSeparator", Kind::Bytes8, ";"},
    {"General", "RawTitleItem", Kind::Int, "0"},
    {"General", "RawArtistItem", Kind::Int, "1"},
    {"General", "RawMustArtistAndTitle", Kind::Bool, "0"},
    {"General", "RawTitleIDString", Kind::Text8, ""},
    {"General", "RawArtistIDString", Kind::Text8, ""},
    {"Connection", "Unidirectional_Link", Kind::Bool, "1"},
    {"Connection", "Comm_Waits_Answer", Kind::Bool, "0"},
    {"ClockTime", "SendCT", Kind::Bool, "0"},
    {"ClockTime", "OffsetSign", Kind::Int, "0"},
    {"DynPSN", "ScrollSpeed", Kind::Int, "2"},
    {"DynPSN", "WordSpeed", Kind::Int, "2"},
    {"DynPSN", "SendRtToPSN", Kind::Bool, "0"},
    {"DynPSN", "RepetitionDelay", Kind::Int, "0"},
    {"DynPSN", "BlankDuration", Kind::Int, "1"},
    {"DynPSN", "CenterPSN", Kind::Bool, "1"},
    {"DynPSN", "PSNPrefix", Kind::Bytes8, ""},
    {"DynPSN", "PSNSuffix", Kind::Bytes8, ""},
    {"DynPSN", "PSNSeparator", Kind::Bytes8, "-"},
    {"DynPSN", "ResetPSIdx", Kind::Bool, "1"},
    {"DynPSN", "SyncStart", Kind::Bool, "0"},
};

// Upper case in the ASCII range: no other character of the code page has an ASCII capital, so
// the words compared upper-cased (the customer word, the parity letters) match only this way.
QString AsciiUpper(QByteArray text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return QString::fromLatin1(text);
}

// A decimal number with "." for a separator; 0 for a text that holds no digit; none for the
// other forms a reader may or may not take.
std::optional<float> PlainFloat(const QByteArray& text) {
  const qsizetype point = text.indexOf('.');
  const QByteArray whole = text.left(point < 0 ? text.size() : point).mid(text.startsWith('-') ? 1 : 0);
  const QByteArray part = point < 0 ? QByteArray("0") : text.mid(point + 1);
  const auto digits = [](const QByteArray& s) {
    return !s.isEmpty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (digits(whole) && digits(part)) return static_cast<float>(text.toDouble());
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0.0f;
  return std::nullopt;
}

// What the settings are, by a plain reading of the file, named as Settings() names them; a
// setting the reading cannot settle is left out.
QHash<QString, QString> AsInFile(const QByteArray& file) {
  const fuzz::PlainIni ini(file);
  QHash<QString, QString> s;
  auto put = [&](const char* name, const auto& value) {
    if (value) s.insert(QString::fromLatin1(name), QString::number(*value));
  };
  for (const FileKey& k : kKeys) {
    const QString name = k.Section == QByteArrayView("Debug") ? QStringLiteral("Debug/Active") : k.Key;
    if (k.Type == Kind::Bool || k.Type == Kind::Int) {
      const std::optional<int> number = ini.Integer(k.Section, k.Key, QByteArray(k.Default).toInt());
      if (number) s.insert(name, QString::number(k.Type == Kind::Bool ? int(*number != 0) : *number));
      continue;
    }
    // The 0xFF rule applies to the file's bytes; a default is the value itself.
    const QByteArray def =
        k.Type == Kind::Text ? QByteArray(k.Default) : QByteArray(k.Default).replace(' ', '\xFF');
    std::optional<QByteArray> text = ini.Text(k.Section, k.Key, def);
    if (!text) continue;
    if (k.Type != Kind::Text) text->replace('\xFF', ' ');
    s.insert(name, k.Type == Kind::Bytes8 ? QString::fromLatin1(text->toHex()) : win1252::Decode(*text));
  }

  // Without the UECP page UECP is off and the native protocol on.
  if (const std::optional<bool> page = ini.Bool("UECP_relay", "Page_Visible", false)) {
    put("Page_Visible", page);
    put("Use_UECP_protocol", *page ? ini.Bool("UECP_relay", "Use_UECP_protocol", false) : false);
    put("Use_Native_protocol", *page ? ini.Bool("UECP_relay", "Use_Native_protocol", true) : true);
  }
  if (const std::optional<QByteArray> custom = ini.Text("General", "Custom", {}))
    put("Custom", std::optional<int>(AsciiUpper(*custom) == QLatin1String("VELMORASTENDIQUA")));
  // 0 the serial path (also below 0); 1 TCP; 2 and above UDP.
  if (const std::optional<int> commInterface = ini.Integer("General", "CommInterface", 0))
    put("CommInterface", std::optional<int>(*commInterface < 1 ? 0 : *commInterface == 1 ? 1 : 2));
  // A serial value without a meaning keeps the one a fresh process starts with.
  if (const std::optional<int> baud = ini.Integer("Connection", "Baudrate", 9600))
    put("Baudrate",
        std::optional<int>(QList<int>{1200, 2400, 4800, 9600, 19200, 38400}.contains(*baud) ? *baud : 9600));
  if (const std::optional<int> bits = ini.Integer("Connection", "DataBits", 8))
    put("DataBits", std::optional<int>(*bits >= 4 && *bits <= 8 ? *bits : 8));
  if (const std::optional<int> stop = ini.Integer("Connection", "StopBits", 1)) {
    const StopBits bits = *stop == 15 ? StopBits::sb15 : *stop == 2 ? StopBits::sb2 : StopBits::sb1;
    put("StopBits", std::optional<int>(static_cast<int>(bits)));
  }
  if (const std::optional<QByteArray> parity = ini.Text("Connection", "Parity", "N")) {
    const QString p = AsciiUpper(*parity);
    const Parity kind = p == QLatin1String("O")   ? Parity::paOdd
                        : p == QLatin1String("E") ? Parity::paEven
                                                  : Parity::paNone;
    put("Parity", std::optional<int>(static_cast<int>(kind)));
  }
  if (const std::optional<QByteArray> offset = ini.Text("ClockTime", "OffsetValue", "0")) {
    if (const std::optional<float> value = PlainFloat(*offset))
      s.insert(QStringLiteral("OffsetValue"), QString::number(static_cast<double>(*value)));
  }
  return s;
}

// Every setting read as the plain reading of the file gives it, where that reading settles it.
void CheckAsInFile(const QByteArray& file, const QStringList& read) {
  const QHash<QString, QString> expected = AsInFile(file);
  for (const QString& entry : read) {
    const qsizetype eq = entry.indexOf(u'=');
    const auto it = expected.constFind(entry.left(eq));
    if (it == expected.constEnd()) continue;
    if (entry.mid(eq + 1) != *it)
      std::fprintf(stderr, "fuzz: read %s, the file gives %s\n", qPrintable(entry), qPrintable(*it));
    FUZZ_CHECK(entry.mid(eq + 1) == *it);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kFile, bytes);

  // Each read is a fresh process's.
  TBridgeSettings settings;
  QStringList invalid;
  FUZZ_CHECK(ReadSettings(path, settings, invalid).isEmpty());
  CheckAsInFile(bytes, Settings(settings, true));
  const QByteArray afterRead = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(bytes, afterRead, {}));
  {
    const IniFile ini(path);
    FUZZ_CHECK(ini.ValueExists("UECP_relay", "Page_Visible"));
    FUZZ_CHECK(ini.ValueExists("Debug", "Active"));
    for (const char* key : {"Compatible", "RT+STOPCMD", "RT+PAUSECMD", "TAONCMD"})
      FUZZ_CHECK(ini.ValueExists("OldXauto", key));
    for (const char* key :
         {"Unidirectional_Link", "Comm_Waits_Answer", "Baudrate", "DataBits", "Parity", "StopBits"})
      FUZZ_CHECK(ini.ValueExists("Connection", key));
    FUZZ_CHECK(ini.ValueExists("General", "OffsetMins"));
  }
  if (!settings.Page_Visible) FUZZ_CHECK(!settings.Use_UECP_protocol && settings.Use_Native_protocol);
  FUZZ_CHECK(QList<int>({1200, 2400, 4800, 9600, 19200, 38400}).contains(settings.Baudrate));
  FUZZ_CHECK(settings.DataBits >= 4 && settings.DataBits <= 8);
  FUZZ_CHECK(settings.MainFile == settings.FilePath + settings.FileName);

  // Saved and read again.
  const bool customer = settings.Velmorastendiqua;
  const QStringList read = Settings(settings, !customer);
  FUZZ_CHECK(WriteSettings(path, settings).isEmpty());
  const QByteArray saved = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(afterRead, saved, [](const QByteArray& line) {
    return kSaved.contains(fuzz::KeyOfLine(line).toLower());
  }));
  TBridgeSettings again;
  QStringList invalidAgain;
  FUZZ_CHECK(ReadSettings(path, again, invalidAgain).isEmpty());
  // A save makes no value one its key does not take.
  for (const QString& line : invalidAgain) FUZZ_CHECK(invalid.contains(line));
  FUZZ_CHECK(testsupport::ReadFile(path) == saved);
  FUZZ_CHECK(Settings(again, !customer) == read);
  FUZZ_CHECK(WriteSettings(path, again).isEmpty());
  FUZZ_CHECK(testsupport::ReadFile(path) == saved);
  return 0;
}
