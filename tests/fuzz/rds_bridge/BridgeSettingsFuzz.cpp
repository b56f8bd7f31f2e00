// tressik.ini, the RDS bridge's settings, on any content. Read: the keys that must be present are
// there afterwards and nothing else of the file changed; without the UECP page UECP is off and the
// native protocol on; the serial line takes only values the port has. Saved and read again by a
// fresh process, every setting is what it was (the texts with spaces at either end included); a
// second save writes the same bytes; the save keeps every line it does not write.
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QStringList>

#include "device_comm/IPSerComm.h"
#include "platform/IniFile.h"
#include "rds_bridge/AppSettings.h"
#include "rds_bridge/BridgeConfig.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const QString kFile = QStringLiteral("tressik.ini");

// Every setting as text, named by its key, so that two reads compare as lists.
QStringList Settings(const TMycomm& port, const TWindowSettings& w, bool withFileAndPath) {
  using namespace AppSettings;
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
  add("Page_Visible", Page_Visible);
  add("Use_UECP_protocol", Use_UECP_protocol);
  add("Use_Native_protocol", Use_Native_protocol);
  add("Compatible", Compatible);
  add("RT+STOPCMD", RT_STOPCMD);
  add("RT+PAUSECMD", RT_PAUSECMD);
  add("TAONCMD", TAONCMD);
  add("Unidirectional_Link", Unidirectional_Link);
  add("Comm_Waits_Answer", Comm_Waits_Answer);
  add("Baudrate", Baudrate);
  add("DataBits", DataBits);
  add("Parity", AppSettings::Parity);
  add("StopBits", AppSettings::StopBits);
  add("MyId", MyId);
  add("OffsetMins", OffsetMins);
  add("SaveLog", SaveLog);
  add("MaxJobTime", MaxJobTime);
  add("FileType", FileType);
  add("SendUpperCase", SendUpperCase);
  add("UseScheduler", UseScheduler);
  add("UseFilter", UseFilter);
  if (withFileAndPath) {
    add("FilePath", FilePath);
    add("FileName", FileName);
  }
  add("MainFile", MainFile);
  add("CommPort", CommPort);
  add("Prefix", Prefix);
  add("Separator", Separator);
  add("Suffix", Suffix);
  add("TaTrigger", TaTrigger);
  add("HideTrafficTitle", HideTrafficTitle);
  add("EnableTA", EnableTA);
  add("EnableRT", EnableRT);
  add("TAMaxDuration", TAMaxDuration);
  add("ShowLog", ShowLog);
  add("CopyRdsFile", CopyRdsFile);
  add("RawTextSeparator", RawTextSeparator);
  add("RawTitleItem", RawTitleItem);
  add("RawArtistItem", RawArtistItem);
  add("RawMustArtistAndTitle", RawMustArtistAndTitle);
  add("RawTitleIDString", RawTitleIDString);
  add("RawArtistIDString", RawArtistIDString);
  add("SendCT", SendCT);
  add("OffsetSign", OffsetSign);
  add("OffsetValue", static_cast<double>(OffsetValue));
  add("ScrollSpeed", ScrollSpeed);
  add("WordSpeed", WordSpeed);
  add("SendRtToPSN", SendRtToPSN);
  add("RepetitionDelay", RepetitionDelay);
  add("BlankDuration", BlankDuration);
  add("CenterPSN", CenterPSN);
  add("PSNPrefix", PSNPrefix);
  add("PSNSuffix", PSNSuffix);
  add("PSNSeparator", PSNSeparator);
  add("ResetPSIdx", ResetPSIdx);
  add("SyncStart", SyncStart);
  add("IpCommAddress", port.SocketAddress());
  add("IpCommPort", port.SocketPort());
  add("CommOnIp", port.CommOnIp());
  add("SocketProto", port.SocketProto());
  add("RtextIdleString", w.IdleString);
  add("Custom", w.Velmorastendiqua);
  add("Debug/Active", w.DebugPageShown);
  add("RawXML", w.RawXml);
  add("AltFileName", w.AltFile);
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

// A fresh process: every setting back to its start value, the port as created.
void Restart(TMycomm& port, TWindowSettings& window) {
  AppSettings::ResetToDefaults();
  port.SetCommOnIp(false);
  port.SetSocketProto(Tproto::protoTCP);
  port.SetSocketAddress({});
  port.SetSocketPort(0);
  window = TWindowSettings{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TMycomm* port = new TMycomm;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kFile, bytes);

  TWindowSettings window;
  Restart(*port, window);
  FUZZ_CHECK(ReadSettings(path, *port, window).isEmpty());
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
  if (!AppSettings::Page_Visible)
    FUZZ_CHECK(!AppSettings::Use_UECP_protocol && AppSettings::Use_Native_protocol);
  FUZZ_CHECK(QList<int>({1200, 2400, 4800, 9600, 19200, 38400}).contains(AppSettings::Baudrate));
  FUZZ_CHECK(AppSettings::DataBits >= 4 && AppSettings::DataBits <= 8);
  FUZZ_CHECK(AppSettings::MainFile == AppSettings::FilePath + AppSettings::FileName);

  // Saved and read again.
  const bool customer = window.Velmorastendiqua;
  const QStringList read = Settings(*port, window, !customer);
  FUZZ_CHECK(WriteSettings(path, *port, window).isEmpty());
  const QByteArray saved = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(afterRead, saved, [](const QByteArray& line) {
    return kSaved.contains(fuzz::KeyOfLine(line).toLower());
  }));
  Restart(*port, window);
  FUZZ_CHECK(ReadSettings(path, *port, window).isEmpty());
  FUZZ_CHECK(testsupport::ReadFile(path) == saved);
  FUZZ_CHECK(Settings(*port, window, !customer) == read);
  FUZZ_CHECK(WriteSettings(path, *port, window).isEmpty());
  FUZZ_CHECK(testsupport::ReadFile(path) == saved);
  // The sockets a change of protocol replaced, as the program's event loop would delete them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
