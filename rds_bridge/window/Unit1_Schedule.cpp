// The weekly schedule on the main window: what a change of its status does, and the menu command
// that opens the schedule window.
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "rds_bridge/window/ufrmSchedule.h"

void TForm1::SchedulerStatusChanged(TScheduler* /*sender*/) {
  // The gate follows the new status before anything is sent: a now-playing pass that begins inside
  // the waits of the TA-off pair below must already find it closed, or its TA on and RadioText
  // would go out behind the stop frames.
  SchedulerGate = Scheduler->CurrentStatus();
  UpdateControls();
  if (Scheduler->CurrentStatus()) {
    if (Settings.Velmorastendiqua)
      SplitFolderAndName(Settings.MainFile, Settings.FilePath, Settings.FileName);
    SetCaptionColor(lampcolor::kBlue);
    return;
  }
  if (Settings.Velmorastendiqua) {
    // Customer mode: the schedule only chooses which now-playing file is watched.
    SplitFolderAndName(Settings.AltFileName, Settings.FilePath, Settings.FileName);
    return;
  }
  SendTa(false);
  StopHandlePs();
  StopHandleRTplus();
  // The first pass after the schedule turns on again runs the file's commands and sends its
  // item even when they have not changed.
  LastArtist.clear();
  LastTitle.clear();
  LastCommands.clear();
  SetCaptionColor(lampcolor::kGrey);
}

void TForm1::mnSchedulerClick() {
  frmSchedule->exec();
  WriteConfig();
}
