#pragma once
// TfrmSchedule, the "Scheduler" window that edits the live weekly schedule. For now a stand-in:
// it lists the week and closes with OK; the editing controls come with the full editor.
#include <QDialog>

class QTreeWidget;
class TScheduler;

class TfrmSchedule : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSchedule(QWidget* owner = nullptr);

  // The main window's scheduler, set at each activation of the main window.
  TScheduler* scheduler = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidget* lvSchedule;
};
