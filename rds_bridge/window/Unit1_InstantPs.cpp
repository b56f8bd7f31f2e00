// The instant PS window on the main window's Tools menu.
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/u_instmessage.h"

void TForm1::InstantPS1Click() {
  frm_instamessage->show();
  frm_instamessage->raise();
  frm_instamessage->activateWindow();
}
