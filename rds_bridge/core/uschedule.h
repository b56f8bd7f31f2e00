#pragma once
// The weekly schedule: seven day lists of on/off switching points, the status they give at a
// moment, the event raised when that status changes, and the INI form of a week.
//
// schedule.ini / scheduler.ini, one section per weekday (0 Sunday .. 6 Saturday):
//   [Day_<d>]
//   count=<n>
//   StartTime_<i>=hh:mm:ss
//   Status_<i>=1|0
// Keys and sections match without regard to case. A save writes over the file without erasing,
// so keys beyond the new count stay and are ignored by the reader.
//
// Times of day are whole milliseconds from midnight.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TScheduleEventList;
class TScheduler;

namespace schedtime {
constexpr int kMsPerDay = 24 * 60 * 60 * 1000;
// The end time shown for the last event of a day. The event still counts up to midnight.
constexpr int kLastEnd = kMsPerDay - 1;
}  // namespace schedtime

// "hh:mm:ss"
QString ScheduleTimeText(int msOfDay);
// Reads "h:mm", "h:mm:ss" or "h:mm:ss.zzz", optionally followed by AM or PM; nothing otherwise.
std::optional<int> ParseScheduleTime(const QString& text);

class TscheduleEvent {
 public:
  explicit TscheduleEvent(TScheduleEventList* container) : Container(container) {}

  int StartTime() const { return FStartTime; }
  // Drops whole days, then re-sorts the owning list and recomputes its end times.
  void SetStartTime(int msOfDay);
  int EndTime() const { return FEndTime; }
  bool Status() const { return Fstatus; }
  void SetStatus(bool on) { Fstatus = on; }

  TScheduleEventList* const Container;

 private:
  friend void FixEndTimes(TScheduleEventList& list);
  friend class TScheduler;
  int FStartTime = 0;
  int FEndTime = schedtime::kLastEnd;
  bool Fstatus = false;
};

// 1 when a starts later than b, -1 when earlier, 0 when equal.
int CompareEventStart(const TscheduleEvent& a, const TscheduleEvent& b);

class TScheduleEventList {
 public:
  explicit TScheduleEventList(TScheduler* owner) : Fowner(owner) {}

  // A new event at 00:00:00, off, appended; the caller sets its start time next. Waits, letting
  // messages through, while the scheduler is computing its status.
  TscheduleEvent* Add();
  void Delete(int index);
  void Clear();
  void Sort();

  int Count() const { return static_cast<int>(items_.size()); }
  TscheduleEvent* operator[](int index) const { return items_[index].get(); }

 private:
  friend class TScheduler;
  TScheduler* const Fowner;
  std::vector<std::unique_ptr<TscheduleEvent>> items_;
};

void FixEndTimes(TScheduleEventList& list);

class TScheduler {
 public:
  TScheduler();
  TScheduler(const TScheduler&) = delete;
  TScheduler& operator=(const TScheduler&) = delete;

  // The status now (the bridge's clock); raises OnStatusChanged when it differs from the last one computed
  // (always the first time).
  bool CheckState();
  bool CurrentStatus() const { return FLastStatus == 1; }
  // The status the week gives on a weekday (0 Sunday) at a time of day; raises nothing.
  bool StatusAt(int day, int msOfDay) const;

  void ClearAll();
  void CloneAllEventsFrom(int day);
  // Writes the week into the file, whole or not at all: empty, or why it could not be written.
  QString SaveToFile(const QString& fileName) const;
  // A missing or unreadable file gives an empty week.
  void LoadFromFile(const QString& fileName);

  // Marks the scheduler busy for its lifetime, as its status check and ClearAll do; events are
  // not added meanwhile.
  class BusyScope {
   public:
    explicit BusyScope(TScheduler& scheduler) : scheduler_(scheduler), was_(scheduler.Fchecking) {
      scheduler_.Fchecking = true;
    }
    ~BusyScope() { scheduler_.Fchecking = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TScheduler& scheduler_;
    const bool was_;
  };

  TScheduleEventList& Day(int day) { return *Fdays[day]; }
  const TScheduleEventList& Day(int day) const { return *Fdays[day]; }
  bool Checking() const { return Fchecking; }

  std::function<void(TScheduler* sender)> OnStatusChanged;

  static constexpr int kDays = 7;
  // More events than seconds in a day can only come from a damaged file.
  static constexpr int kMaxEventsPerDay = 86400;

 private:
  bool Fchecking = false;
  int FLastStatus = -1;
  std::unique_ptr<TScheduleEventList> Fdays[kDays];
};
