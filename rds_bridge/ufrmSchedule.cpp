/*
 * Lists the week of the scheduler it is given, one row per event with day, start, end and ON or
 * OFF. The list is rebuilt each time the dialog is shown, and OK accepts it.
 */
#include "rds_bridge/ufrmSchedule.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "rds_bridge/uschedule.h"

namespace {
// Indexed by weekday with 0 for Sunday, as TScheduler numbers its days.
const char* const kDayNames[TScheduler::kDays] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

TfrmSchedule::TfrmSchedule(QWidget* owner) : QDialog(owner) {
  setObjectName("frmSchedule");
  setWindowTitle("Scheduler");
  resize(337, 328);
  lvSchedule = new QTreeWidget(this);
  lvSchedule->setObjectName("lvSchedule");
  lvSchedule->setHeaderLabels({"Day", "Start", "End", "Status"});
  lvSchedule->setRootIsDecorated(false);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Button1");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lvSchedule);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

void TfrmSchedule::showEvent(QShowEvent* event) {
  // Cleared and refilled at every showing, so changes made to the schedule since the last one
  // appear; without a scheduler the list stays empty.
  lvSchedule->clear();
  if (scheduler) {
    for (int d = 0; d < TScheduler::kDays; ++d) {
      const TScheduleEventList& day = scheduler->Day(d);
      for (int i = 0; i < day.Count(); ++i)
        lvSchedule->addTopLevelItem(
            new QTreeWidgetItem({kDayNames[d], ScheduleTimeText(day[i]->StartTime()),
                                 ScheduleTimeText(day[i]->EndTime()), day[i]->Status() ? "ON" : "OFF"}));
    }
  }
  QDialog::showEvent(event);
}
