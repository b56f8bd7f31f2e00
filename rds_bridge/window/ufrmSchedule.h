#pragma once
// TfrmSchedule, "Scheduler": the editor of the live weekly schedule. A day is picked, its events
// listed, added, updated, removed and cleared; a day can be copied to all others, the whole week
// cleared; in the customer compatibility mode the alternative now-playing file is chosen here.
// Every edit counts from the main timer's next status check; schedule.ini is written when the
// window closes (TForm1::mnSchedulerClick).
#include <QDialog>
#include <functional>

#include "rds_bridge/core/uschedule.h"

class QCheckBox;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class QWidget;
class TForm1;
class TPathLabel;
class TRadioGroup;

class TfrmSchedule : public QDialog {
  Q_OBJECT
 public:
  // FormCreate. `mainWindow` holds the alternative file and saves the settings.
  explicit TfrmSchedule(TForm1* mainWindow);

  // The main window's scheduler, set at each activation of the main window.
  TScheduler* scheduler = nullptr;
  // The list row last selected for each day (0 Sunday), -1 for none.
  int lastselected[TScheduler::kDays];

  // Fills the list with the selected day's events and selects the remembered row.
  void RefreshList();

  // Handlers.
  void grDaysClick();
  void lvScheduleClick();
  void btAddClick();
  void btRemoveClick();
  void btUpdateClick();
  void btClearCurrentClick();
  void btCopyOnOtherClick();
  void btClearAllClick();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // Yes/No questions, messages and the file chooser; dialogs unless a caller (or test) sets its
  // own.
  std::function<bool(const QString& text)> Confirm;
  std::function<void(const QString& text)> Inform;
  std::function<QString()> OpenDialog1;

  QWidget* AdvPanel1;
  TRadioGroup* grDays;
  QTimeEdit* tpStartTime;
  QCheckBox* cbEnabled;
  QTreeWidget* lvSchedule;
  QPushButton* btAdd;
  QPushButton* btRemove;
  QPushButton* btUpdate;
  QPushButton* btClearCurrent;
  QPushButton* Button1;
  QPushButton* btCopyOnOther;
  QPushButton* btClearAll;
  QPushButton* Button3;
  QPushButton* Button4;
  QWidget* pnlAltDir;
  TPathLabel* edAltFile;
  QPushButton* Button2;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  // The weekday being edited.
  int Day() const;
  // The event on the selected row, or none.
  TscheduleEvent* SelectedEvent() const;
  // Runs `action` at once when the scheduler is free, else as soon as it is free again; a click
  // never waits for it.
  void WhenSchedulerFree(std::function<void()> action);

  TForm1* const main_;
};
