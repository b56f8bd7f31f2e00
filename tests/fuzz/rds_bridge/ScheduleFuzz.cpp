// The weekly schedule file (schedule.ini, scheduler.ini) on any content. Loaded, each day holds
// the events its section gives, as a plain reading of the file finds them: "Count" events, each
// starting at its "StartTime_i" (00:00:00 when missing or not a time) with the status of its
// "Status_i" (off when missing, on for any number but 0). Each day is sorted by start time
// within the day, each event ends where the next one starts and the last at the end of the day;
// the status at an event's start is that of the last event starting then, and before the first
// start the day is off. Saved and loaded again, the week is the same to the second, and a second
// save changes nothing; the save keeps every line it does not write.
#include <algorithm>
#include <optional>

#include "rds_bridge/core/uschedule.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

namespace {

const QString kFile = QStringLiteral("schedule.ini");

struct Event {
  int start;
  bool status;
  bool operator==(const Event&) const = default;
};

QList<QList<Event>> Week(const TScheduler& s) {
  QList<QList<Event>> week;
  for (int d = 0; d < TScheduler::kDays; ++d) {
    QList<Event> day;
    for (int i = 0; i < s.Day(d).Count(); ++i) day << Event{s.Day(d)[i]->StartTime(), s.Day(d)[i]->Status()};
    week << day;
  }
  return week;
}

// "hh:mm:ss" in milliseconds of the day; 0 for a text that holds no time at all (no digit); none
// for the other forms a reader may or may not take.
std::optional<int> PlainTime(const QByteArray& text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (std::none_of(text.begin(), text.end(), digit)) return 0;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (const int i : {0, 1, 3, 4, 6, 7})
    if (!digit(text[i])) return std::nullopt;
  const int h = text.mid(0, 2).toInt(), m = text.mid(3, 2).toInt(), sec = text.mid(6, 2).toInt();
  if (h > 23 || m > 59 || sec > 59) return std::nullopt;
  return ((h * 60 + m) * 60 + sec) * 1000;
}

// Each day's events as the file gives them, against the loaded week: as many events as the
// day's count, and every event whose start and status the file settles among them.
void CheckAsInFile(const QByteArray& file, const TScheduler& s) {
  const fuzz::PlainIni ini(file);
  const QList<QList<Event>> week = Week(s);
  for (int d = 0; d < TScheduler::kDays; ++d) {
    const QByteArray section = "Day_" + QByteArray::number(d);
    const std::optional<int> count = ini.Integer(section, "Count", 0);
    if (!count || *count > TScheduler::kMaxEventsPerDay) continue;
    const QList<Event>& loaded = week[d];
    FUZZ_CHECK(loaded.size() == std::max(*count, 0));
    QList<Event> settled;
    for (int i = 0; i < *count; ++i) {
      const std::optional<QByteArray> text = ini.Text(section, "StartTime_" + QByteArray::number(i), {});
      const std::optional<int> start = text ? PlainTime(*text) : std::nullopt;
      const std::optional<bool> status = ini.Bool(section, "Status_" + QByteArray::number(i), false);
      if (start && status) settled << Event{*start, *status};
    }
    const auto earlier = [](const Event& a, const Event& b) {
      return a.start != b.start ? a.start < b.start : a.status < b.status;
    };
    QList<Event> all = loaded;
    std::sort(all.begin(), all.end(), earlier);
    std::sort(settled.begin(), settled.end(), earlier);
    FUZZ_CHECK(std::includes(all.begin(), all.end(), settled.begin(), settled.end(), earlier));
  }
}

void CheckWeek(const TScheduler& s) {
  for (int d = 0; d < TScheduler::kDays; ++d) {
    const TScheduleEventList& day = s.Day(d);
    FUZZ_CHECK(day.Count() <= TScheduler::kMaxEventsPerDay);
    for (int i = 0; i < day.Count(); ++i) {
      const TscheduleEvent* e = day[i];
      FUZZ_CHECK(e->Container == &day);
      FUZZ_CHECK(e->StartTime() >= 0 && e->StartTime() < schedtime::kMsPerDay);
      const bool last = i + 1 == day.Count();
      FUZZ_CHECK(e->EndTime() == (last ? schedtime::kLastEnd : day[i + 1]->StartTime()));
      if (!last) FUZZ_CHECK(e->StartTime() <= day[i + 1]->StartTime());
      // The status from this start on is that of the last event starting at the same time.
      if (last || day[i + 1]->StartTime() != e->StartTime())
        FUZZ_CHECK(s.StatusAt(d, e->StartTime()) == e->Status());
    }
    if (day.Count() == 0 || day[0]->StartTime() > 0) FUZZ_CHECK(!s.StatusAt(d, 0));
    if (day.Count() > 0)
      FUZZ_CHECK(s.StatusAt(d, schedtime::kMsPerDay - 1) == day[day.Count() - 1]->Status());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kFile, bytes);

  TScheduler loaded;
  loaded.LoadFromFile(path);
  CheckAsInFile(bytes, loaded);
  CheckWeek(loaded);

  FUZZ_CHECK(loaded.SaveToFile(path).isEmpty());
  const QByteArray savedOnce = testsupport::ReadFile(path);
  FUZZ_CHECK(fuzz::LinesKept(bytes, savedOnce, [](const QByteArray& line) {
    const QByteArray key = fuzz::KeyOfLine(line).toLower();
    return key == "count" || key.startsWith("starttime_") || key.startsWith("status_");
  }));
  TScheduler again;
  again.LoadFromFile(path);
  QList<QList<Event>> expected = Week(loaded);
  for (QList<Event>& day : expected)
    for (Event& e : day) e.start -= e.start % 1000;  // saved to the second
  const QList<QList<Event>> reloaded = Week(again);
  for (int d = 0; d < TScheduler::kDays; ++d) {
    const QList<Event>& was = expected[d];
    const QList<Event>& is = reloaded[d];
    FUZZ_CHECK(is.size() == was.size());
    // Events of equal start may come in either order: the starts match one by one, and each run of
    // one start holds as many events on. One pass, as a day may hold tens of thousands of events.
    qsizetype moreOn = 0;
    for (qsizetype i = 0; i < was.size(); ++i) {
      FUZZ_CHECK(is[i].start == was[i].start);
      moreOn += qsizetype(is[i].status) - qsizetype(was[i].status);
      if (i + 1 == was.size() || was[i + 1].start != was[i].start) FUZZ_CHECK(moreOn == 0);
    }
  }
  // Saved again in the same order, the file is the same.
  FUZZ_CHECK(again.SaveToFile(path).isEmpty());
  if (reloaded == expected) FUZZ_CHECK(testsupport::ReadFile(path) == savedOnce);
  return 0;
}
