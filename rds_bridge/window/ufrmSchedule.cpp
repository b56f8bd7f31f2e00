/*
 * Edits the scheduler the main window assigns, one weekday at a time: the rows of lvSchedule are,
 * in order, the events of scheduler->Day(Day()), and lastselected remembers a row for each day.
 * Every change to the scheduler goes through WhenSchedulerFree. It runs the change at once, or
 * retries every 20 ms from the event loop while the scheduler reports Checking(). Values from the
 * controls are read at click time and carried in the action. Questions, messages and the file
 * chooser go through Confirm, Inform and OpenDialog1, so they can be replaced. With no scheduler
 * set, the list stays empty and no edit reaches anything.
 */
#include "rds_bridge/window/ufrmSchedule.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "widgets/Named.h"
#include "widgets/RadioGroup.h"

namespace {

// How often an action held back by a busy scheduler looks again.
constexpr int kBusyRetryMs = 20;

// The button has no parent until a layout places it in the dialog.
QPushButton* Button(const char* name, const char* caption) {
  return Named(new QPushButton(caption), name);
}

// Matches by pointer and returns -1 when the event is no longer in the list; the deferred actions
// use this to tell whether an event survived the wait.
int IndexOf(const TScheduleEventList& list, const TscheduleEvent* event) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == event) return i;
  return -1;
}

}  // namespace

TfrmSchedule::TfrmSchedule(TForm1* mainWindow) : QDialog(mainWindow), main_(mainWindow) {
  setObjectName("frmSchedule");
  setWindowTitle("Scheduler");
  resize(337, 328);
  // Every day starts at -1, so the first listing of a day selects its first row.
  for (int& row : lastselected) row = -1;

  AdvPanel1 = Named(new QWidget(this), "AdvPanel1");
  grDays = new TRadioGroup("grDays", QString(), {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, 7);
  grDays->SetItemIndex(0);
  tpStartTime = Named(new QTimeEdit, "tpStartTime");
  tpStartTime->setDisplayFormat("HH:mm:ss");
  cbEnabled = Named(new QCheckBox("Enabled"), "cbEnabled");
  lvSchedule = Named(new QTreeWidget, "lvSchedule");
  lvSchedule->setHeaderLabels({"Start", "End", "Status"});
  lvSchedule->setRootIsDecorated(false);
  lvSchedule->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvSchedule->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are not edited in place; the time edit and the checkbox carry the values.
  lvSchedule->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < 3; ++c) lvSchedule->setColumnWidth(c, 75);
  btAdd = Button("btAdd", "Add");
  btRemove = Button("btRemove", "Remove");
  btUpdate = Button("btUpdate", "Update");
  btClearCurrent = Button("btClearCurrent", "Clear");
  Button1 = Button("Button1", "OK");
  btCopyOnOther = Button("btCopyOnOther", "Same for all days");
  btClearAll = Button("btClearAll", "Clear all schedules");
  Button3 = Button("Button3", "Save");
  Button4 = Button("Button4", "Load");
  // Hidden, though still connected to their handlers.
  Button3->hide();
  Button4->hide();
  pnlAltDir = Named(new QWidget, "pnlAltDir");
  auto* Label1 = Named(new QLabel("File titoli alternativo"), "Label1");
  edAltFile = Named(new TPathLabel, "edAltFile");
  Button2 = Button("Button2", "...");
  auto* alt = new QHBoxLayout(pnlAltDir);
  alt->setContentsMargins(0, 0, 0, 0);
  alt->addWidget(Label1);
  alt->addWidget(edAltFile, 1);
  alt->addWidget(Button2);

  auto* time = new QHBoxLayout;
  time->addWidget(new QLabel("StartTime"));
  time->addWidget(tpStartTime);
  time->addWidget(cbEnabled);
  time->addStretch();
  auto* edit = new QVBoxLayout;
  for (QPushButton* b : {btAdd, btRemove, btUpdate, btClearCurrent}) edit->addWidget(b);
  edit->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(lvSchedule, 1);
  middle->addLayout(edit);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {btCopyOnOther, btClearAll, Button3, Button4}) bottom->addWidget(b);
  bottom->addStretch();
  bottom->addWidget(Button1);
  auto* panel = new QVBoxLayout(AdvPanel1);
  panel->addWidget(grDays);
  panel->addLayout(time);
  panel->addLayout(middle);
  panel->addWidget(pnlAltDir);
  panel->addLayout(bottom);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AdvPanel1);

  connect(grDays, &TRadioGroup::itemIndexChanged, this, [this] { grDaysClick(); });
  connect(lvSchedule, &QTreeWidget::itemClicked, this, [this] { lvScheduleClick(); });
  connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
  connect(btRemove, &QPushButton::clicked, this, [this] { btRemoveClick(); });
  connect(btUpdate, &QPushButton::clicked, this, [this] { btUpdateClick(); });
  connect(btClearCurrent, &QPushButton::clicked, this, [this] { btClearCurrentClick(); });
  connect(btCopyOnOther, &QPushButton::clicked, this, [this] { btCopyOnOtherClick(); });
  connect(btClearAll, &QPushButton::clicked, this, [this] { btClearAllClick(); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  // Returns true only when Yes is pressed.
  Confirm = [this](const QString& text) {
    return QMessageBox::question(this, "Confirm", text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  Inform = [this](const QString& text) { QMessageBox::information(this, "Information", text); };
  // Cancelling gives an empty name, which Button2Click takes as no choice.
  OpenDialog1 = [this] { return QFileDialog::getOpenFileName(this); };
}

int TfrmSchedule::Day() const {
  // Clamped into 0..kDays-1, so an index of -1 reads as day 0.
  return qBound(0, grDays->ItemIndex(), TScheduler::kDays - 1);
}

TscheduleEvent* TfrmSchedule::SelectedEvent() const {
  if (!scheduler) return nullptr;
  const QList<QTreeWidgetItem*> selected = lvSchedule->selectedItems();
  if (selected.isEmpty()) return nullptr;
  // The row number is the list index because RefreshList adds rows in list order; the bound check
  // covers a list that changed since then.
  const int row = lvSchedule->indexOfTopLevelItem(selected.first());
  const TScheduleEventList& list = scheduler->Day(Day());
  return row >= 0 && row < list.Count() ? list[row] : nullptr;
}

void TfrmSchedule::WhenSchedulerFree(std::function<void()> action) {
  // With no scheduler the action is dropped, on a retry as well.
  if (!scheduler) return;
  if (!scheduler->Checking()) {
    action();
    return;
  }
  // What holds the scheduler runs further down this very call stack and ends only once this
  // click has returned: waiting here would never end. The action follows when it has.
  QTimer::singleShot(kBusyRetryMs, this,
                     [this, action = std::move(action)]() mutable { WhenSchedulerFree(std::move(action)); });
}

void TfrmSchedule::RefreshList() {
  // The list is cleared first, so without a scheduler no old rows remain.
  lvSchedule->clear();
  if (!scheduler) return;
  const int day = Day();
  const TScheduleEventList& list = scheduler->Day(day);
  for (int i = 0; i < list.Count(); ++i)
    lvSchedule->addTopLevelItem(
        new QTreeWidgetItem({ScheduleTimeText(list[i]->StartTime()), ScheduleTimeText(list[i]->EndTime()),
                             list[i]->Status() ? "ON" : "OFF"}));
  // An empty day keeps its remembered row as it was.
  if (list.Count() == 0) return;
  int& row = lastselected[day];
  if (row == -1) row = 0;
  // A remembered row past the end moves to the last row: row 5 in a list of 3 becomes 2, and is
  // stored back through the reference.
  if (row < 0 || row >= list.Count()) row = list.Count() - 1;
  QTreeWidgetItem* item = lvSchedule->topLevelItem(row);
  lvSchedule->setCurrentItem(item);
  // The item is made selected as well as current, because SelectedEvent reads selectedItems().
  item->setSelected(true);
}

void TfrmSchedule::grDaysClick() {
  RefreshList();
}

void TfrmSchedule::lvScheduleClick() {
  const TscheduleEvent* event = SelectedEvent();
  if (!event) return;
  // The row is looked up in the event's own Container list.
  lastselected[Day()] = IndexOf(*event->Container, event);
  // Start times are milliseconds since midnight, so 08:00:00 is 28,800,000.
  tpStartTime->setTime(QTime::fromMSecsSinceStartOfDay(event->StartTime()));
  cbEnabled->setChecked(event->Status());
}

void TfrmSchedule::btAddClick() {
  const int day = Day();
  // The values are taken now, so changes to the controls during a wait do not reach the deferred
  // action.
  const int start = tpStartTime->time().msecsSinceStartOfDay();
  const bool on = cbEnabled->isChecked();
  WhenSchedulerFree([this, day, start, on] {
    TScheduleEventList& list = scheduler->Day(day);
    TscheduleEvent* event = list.Add();
    event->SetStartTime(start);
    event->SetStatus(on);
    lastselected[day] = list.Count() - 1;
    RefreshList();
  });
}

void TfrmSchedule::btRemoveClick() {
  const TscheduleEvent* event = SelectedEvent();
  // The question is asked once, at click time, not when the action finally runs.
  if (!event || !Confirm("Remove current event?")) return;
  const int day = Day();
  // The pointer is only compared until IndexOf finds it in the list again.
  WhenSchedulerFree([this, day, event] {
    TScheduleEventList& list = scheduler->Day(day);
    // The event may have gone while the scheduler was busy.
    const int at = IndexOf(list, event);
    if (at >= 0) list.Delete(at);
    RefreshList();
  });
}

void TfrmSchedule::btUpdateClick() {
  TscheduleEvent* event = SelectedEvent();
  if (!event || !Confirm("Update current event?")) return;
  const int day = Day();
  const int start = tpStartTime->time().msecsSinceStartOfDay();
  const bool on = cbEnabled->isChecked();
  WhenSchedulerFree([this, day, event, start, on] {
    TScheduleEventList& list = scheduler->Day(day);
    // The event may have gone while the scheduler was busy.
    if (IndexOf(list, event) >= 0) {
      event->SetStartTime(start);
      event->SetStatus(on);
      // The list is sorted again: the selection goes where the event went.
      lastselected[day] = IndexOf(list, event);
    }
    RefreshList();
  });
}

void TfrmSchedule::btClearCurrentClick() {
  if (!Confirm("Clear all events for current day?")) return;
  const int day = Day();
  WhenSchedulerFree([this, day] {
    scheduler->Day(day).Clear();
    RefreshList();
  });
}

void TfrmSchedule::btCopyOnOtherClick() {
  if (!Confirm("Copy current day events on all other days?")) return;
  const int day = Day();
  WhenSchedulerFree([this, day] { scheduler->CloneAllEventsFrom(day); });
}

void TfrmSchedule::btClearAllClick() {
  if (!Confirm("Clear all events for all days?")) return;
  WhenSchedulerFree([this] {
    scheduler->ClearAll();
    RefreshList();
  });
}

void TfrmSchedule::showEvent(QShowEvent* event) {
  // The list is refreshed on every show, so it reflects the scheduler as it is at that moment.
  RefreshList();
  // The alternative-file row is shown only while the main window's Settings.Velmorastendiqua is
  // set.
  pnlAltDir->setVisible(main_->Settings.Velmorastendiqua);
  edAltFile->SetFullText(main_->Settings.AltFileName);
  QDialog::showEvent(event);
}

void TfrmSchedule::Button2Click() {
  // If no chooser is set, that counts as a cancel.
  const QString chosen = OpenDialog1 ? OpenDialog1() : QString();
  if (chosen.isEmpty()) return;
  // A name the settings file would store changed must not become the watched file on the next
  // start.
  if (!SettingsFileHolds(chosen)) {
    Inform(
        "The name of this file cannot be stored in the settings: it holds characters that the "
        "settings file cannot keep. Choose a file whose path has none of them.");
    return;
  }
  // The label, the settings and the settings file change only once the name has passed the check.
  edAltFile->SetFullText(chosen);
  main_->Settings.AltFileName = chosen;
  main_->WriteConfig();
}

void TfrmSchedule::Button3Click() {
  if (!scheduler) return;
  const QString path = ProgramDir() + "scheduler.ini";
  // A failed save is reported through the main window with the path and the reason; unlike the
  // load, the save is not deferred.
  if (const QString error = scheduler->SaveToFile(path); !error.isEmpty()) main_->SayNotWritten(path, error);
}

void TfrmSchedule::Button4Click() {
  if (!scheduler) return;
  WhenSchedulerFree([this] {
    // The load's outcome is not checked; the list shows whatever the scheduler holds afterwards.
    scheduler->LoadFromFile(ProgramDir() + "scheduler.ini");
    RefreshList();
  });
}
