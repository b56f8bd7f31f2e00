/*
 * Keeps the weekly schedule. Each day list holds its events sorted by start time, and each event's
 * end is the next event's start (kLastEnd for the last one); FixEndTimes restores this after every
 * sort or delete. TScheduler reads a day's status from those lists inside a busy scope and raises
 * OnStatusChanged only after the scope closes. While that scope is open, TScheduleEventList::Add
 * waits in the message loop. The week is saved and loaded as INI text.
 */
#include "rds_bridge/core/uschedule.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/IniFile.h"
#include "platform/MessageLoop.h"
#include "rds_bridge/core/BridgeClock.h"

// For example, 3 723 456 ms gives s = 3723 and "01:02:03"; the milliseconds are dropped, so a
// saved time loses them.
QString ScheduleTimeText(int msOfDay) {
  const int s = msOfDay / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> ParseScheduleTime(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,](\\d{1,3}))?)?\\s*(AM|PM)?\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int h = m.captured(1).toInt();
  const int min = m.captured(2).toInt();
  const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  // The fraction is padded on the right: ".5" is 500 ms and ".05" is 50 ms.
  const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
  const QString half = m.captured(5).toUpper();
  if (!half.isEmpty()) {
    if (h < 1 || h > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13; the 0..23 check comes after this, so
    // "24:00" is refused while "0:30" without AM or PM is taken.
    h = h % 12 + (half == QLatin1String("PM") ? 12 : 0);
  }
  if (h > 23 || min > 59 || sec > 59) return std::nullopt;
  return ((h * 60 + min) * 60 + sec) * 1000 + ms;
}

void TscheduleEvent::SetStartTime(int msOfDay) {
  // Wraps any value into one day, negatives included: -1000 becomes 86 399 000, and 86 400 000
  // becomes 0.
  FStartTime = ((msOfDay % schedtime::kMsPerDay) + schedtime::kMsPerDay) % schedtime::kMsPerDay;
  FEndTime = schedtime::kLastEnd;
  Container->Sort();
  FixEndTimes(*Container);
}

int CompareEventStart(const TscheduleEvent& a, const TscheduleEvent& b) {
  return a.StartTime() > b.StartTime() ? 1 : a.StartTime() < b.StartTime() ? -1 : 0;
}

void FixEndTimes(TScheduleEventList& list) {
  const int n = list.Count();
  // For example, starts of 06:00 and 18:00 give the first event the end 18:00 and the second
  // kLastEnd.
  for (int i = 0; i < n; ++i) list[i]->FEndTime = i + 1 < n ? list[i + 1]->StartTime() : schedtime::kLastEnd;
}

// Blocks, letting messages through, until the scheduler leaves its busy scope.
TscheduleEvent* TScheduleEventList::Add() {
  while (Fowner->Checking()) msgloop::ProcessMessages();
  auto event = std::make_unique<TscheduleEvent>(this);
  event->SetStartTime(0);
  items_.push_back(std::move(event));
  return items_.back().get();
}

void TScheduleEventList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  FixEndTimes(*this);
}

void TScheduleEventList::Clear() {
  while (Count() > 0) Delete(0);
}

void TScheduleEventList::Sort() {
  // The sort is stable, so events with equal starts keep their order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return CompareEventStart(*a, *b) < 0; });
}

TScheduler::TScheduler() {
  for (auto& day : Fdays) day = std::make_unique<TScheduleEventList>(this);
}

// day must be 0..6; it is not checked here.
bool TScheduler::StatusAt(int day, int msOfDay) const {
  const TScheduleEventList& list = *Fdays[day];
  // The event in force is the last one started at or before the time; the last event of the
  // day holds until midnight.
  for (int i = 0; i < list.Count(); ++i) {
    const TscheduleEvent* e = list[i];
    const bool last = i + 1 == list.Count();
    // With 06:00 on and 18:00 off, 03:00 finds no started event and gives false, while 12:00 gives
    // on. Of two events with the same start, the earlier one ends where it starts, so the later
    // one rules.
    if (e->StartTime() <= msOfDay && (msOfDay < e->EndTime() || last)) return e->Status();
  }
  return false;
}

bool TScheduler::CheckState() {
  bool status = false;
  bool changed = false;
  {
    const BusyScope busy(*this);
    const QDateTime now = bridgeclock::Now();
    // Sunday, 7 % 7, gives 0; Monday stays 1.
    const int day = now.date().dayOfWeek() % 7;  // Qt counts Monday 1 .. Sunday 7
    status = StatusAt(day, now.time().msecsSinceStartOfDay());
    // FLastStatus -1 means no status has been computed yet, so the first check always reports a
    // change.
    changed = FLastStatus == -1 || (FLastStatus == 1) != status;
    if (changed) FLastStatus = status ? 1 : 0;
  }
  // The window hears of the change only once the check is over: its handler sends with the
  // message loop running, and an editor click that adds an event then must not wait on us.
  if (changed && OnStatusChanged) OnStatusChanged(this);
  return status;
}

void TScheduler::ClearAll() {
  const BusyScope busy(*this);
  for (auto& day : Fdays) day->Clear();
}

void TScheduler::CloneAllEventsFrom(int day) {
  if (day < 0 || day >= kDays) return;
  const TScheduleEventList& source = *Fdays[day];
  for (int d = 0; d < kDays; ++d) {
    if (d == day) continue;
    TScheduleEventList& target = *Fdays[d];
    // Each Add and SetStartTime re-sorts the target, so the copy ends up in the source's order.
    target.Clear();
    for (int i = 0; i < source.Count(); ++i) {
      TscheduleEvent* e = target.Add();
      e->SetStartTime(source[i]->StartTime());
      e->SetStatus(source[i]->Status());
    }
  }
}

QString TScheduler::SaveToFile(const QString& fileName) const {
  IniFile ini(fileName);
  for (int d = 0; d < kDays; ++d) {
    const QString section = QStringLiteral("Day_%1").arg(d);
    const TScheduleEventList& list = *Fdays[d];
    ini.WriteInteger(section, QStringLiteral("count"), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
      ini.WriteString(section, QStringLiteral("StartTime_%1").arg(i), ScheduleTimeText(list[i]->StartTime()));
      ini.WriteString(section, QStringLiteral("Status_%1").arg(i), list[i]->Status() ? "1" : "0");
    }
  }
  return ini.UpdateFile() ? QString() : ini.ErrorString();
}

void TScheduler::LoadFromFile(const QString& fileName) {
  ClearAll();
  const IniFile ini(fileName);
  for (int d = 0; d < kDays; ++d) {
    const QString section = QStringLiteral("Day_%1").arg(d);
    // A missing count reads as 0; a negative one adds nothing.
    const int n = std::min(ini.ReadInteger(section, QStringLiteral("Count"), 0), kMaxEventsPerDay);
    TScheduleEventList& list = *Fdays[d];
    // Appended in file order and sorted once: the same list as adding them one by one.
    for (int i = 0; i < n; ++i) {
      auto e = std::make_unique<TscheduleEvent>(&list);
      // Set directly, skipping SetStartTime's sort for each event; a time that does not parse
      // becomes midnight.
      e->FStartTime =
          ParseScheduleTime(ini.ReadString(section, QStringLiteral("StartTime_%1").arg(i), {})).value_or(0);
      e->SetStatus(ini.ReadInteger(section, QStringLiteral("Status_%1").arg(i), 0) != 0);
      list.items_.push_back(std::move(e));
    }
    list.Sort();
    FixEndTimes(list);
  }
}
