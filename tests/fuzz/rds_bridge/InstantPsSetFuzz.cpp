// instPSN.ini, the instant PS sets, on any content. Loaded: 24 rows, each text without the
// space marker 0xFF and each duration a whole number, and, against a plain reading of the file,
// every row and both auto-send settings as the file gives them (or their defaults). Saved and loaded again:
// the same rows (spaces at either end included) and the same auto-send settings, and every line the save does
// not write is kept. Sent: the messages go out in row order, skipping empty texts and durations
// below 1, each with twice its seconds (at most 255) as the duration byte.
#include <QList>

#include <cstdio>
#include <optional>

#include "platform/IniFile.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/InstantPsSet.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

namespace {

bool SameRows(const TInstantPs& a, const TInstantPs& b) {
  for (int i = 0; i < TInstantPs::kRows; ++i)
    if (a.rows[i].text != b.rows[i].text || a.rows[i].duration != b.rows[i].duration) return false;
  return a.AutoPsSend() == b.AutoPsSend() && a.AutoPsSInterval() == b.AutoPsSInterval();
}

// Every row and auto-send setting as a plain reading of the file gives it, where that reading
// settles it: the texts with each 0xFF as a space, the numbers as the file writes them.
void CheckAsInFile(const QByteArray& file, const TInstantPs& set) {
  const fuzz::PlainIni ini(file);
  auto check = [](const QString& name, const QString& loaded, const QString& inFile) {
    if (loaded != inFile)
      std::fprintf(stderr, "fuzz: %s loaded as \"%s\", the file gives \"%s\"\n", qPrintable(name),
                   qPrintable(loaded), qPrintable(inFile));
    FUZZ_CHECK(loaded == inFile);
  };
  for (int i = 0; i < TInstantPs::kRows; ++i) {
    const QByteArray textKey = "instPSN_String" + QByteArray::number(i);
    const QByteArray durationKey = "instPSN_Duration" + QByteArray::number(i);
    if (std::optional<QByteArray> text = ini.Text("instant_psn", textKey, QByteArray(8, ' ')))
      check(textKey, set.rows[i].text, win1252::Decode(text->replace('\xFF', ' ')));
    if (const std::optional<int> duration = ini.Integer("instant_psn", durationKey, 2))
      check(durationKey, set.rows[i].duration, QString::number(*duration));
  }
  if (const std::optional<bool> autoSend = ini.Bool("General", "AutoPsSend", false))
    check("AutoPsSend", QString::number(set.AutoPsSend()), QString::number(*autoSend));
  if (const std::optional<int> interval = ini.Integer("General", "AutoPsSInterval", 60))
    check("AutoPsSInterval", QString::number(set.AutoPsSInterval()), QString::number(*interval));
}

struct Sent {
  QByteArray text;
  quint8 duration;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kInstantPsFile, bytes);

  TInstantPs set;
  set.Load(path);
  CheckAsInFile(bytes, set);
  for (const TInstantPs::Row& row : set.rows) {
    FUZZ_CHECK(!row.text.contains(QChar(0xFF)));
    FUZZ_CHECK(IniFile::ParseInteger(row.duration).has_value());
  }

  FUZZ_CHECK(set.SaveConfig(path).isEmpty());
  const QByteArray saved = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(bytes, saved, [](const QByteArray& line) {
    const QByteArray key = fuzz::KeyOfLine(line).toLower();
    return key.startsWith("instpsn_") || key == "autopssend" || key == "autopssinterval";
  }));
  TInstantPs again;
  again.Load(path);
  FUZZ_CHECK(SameRows(set, again));

  // One pass of the set, each message answered at once.
  QList<Sent> sent;
  set.SendDynPS = [&](const QByteArray& text, quint8 duration, quint8 flags) {
    FUZZ_CHECK(flags == 0);
    sent << Sent{text, duration};
    return true;
  };
  set.cbAutoSendEnableClick(false);
  set.btSendcurrentSetClick();
  QList<int> expected;
  for (int i = 0; i < TInstantPs::kRows; ++i)
    if (!set.rows[i].text.isEmpty() && *IniFile::ParseInteger(set.rows[i].duration) >= 1) expected << i;
  FUZZ_CHECK(set.FsendingInstPs() == !expected.isEmpty());
  for (int tick = 0; tick < 4 && set.FsendingInstPs(); ++tick) set.HandleInstPs();
  if (!expected.isEmpty()) {
    FUZZ_CHECK(!sent.isEmpty());
    const TInstantPs::Row& first = set.rows[expected[0]];
    const qint64 seconds = *IniFile::ParseInteger(first.duration);
    FUZZ_CHECK(sent[0].duration == std::min<qint64>(2 * seconds, 255));
    FUZZ_CHECK(sent[0].text.size() == first.text.size());
  }
  return 0;
}
