// The station ID's "Update" button on the Connection page (devices without the RDS page, whose
// station ID lives in the setup record): the text into the record's station ID field and those
// 16 bytes written to the device.
#include <QLineEdit>

#include <cstddef>

#include "console/core/processor/ProcessorRecords.h"
#include "console/window/MessageDlg.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/Unit1.h"
#include "device_comm/u_comm.h"

void TForm1::btUpdateSIDClick(QObject*) {
  if (TransferRunning()) return;
  if (MessageDlg(this, QStringLiteral("Update Station ID ?"), TMsgDlgType::mtConfirmation, mbYes | mbNo) !=
      mrYes)
    return;
  SetSetupStationId(State.SystemSetup, pageRDSGen->edStationID->text());
  WriteDeviceBlock(itSetup, static_cast<int>(offsetof(TSetupRecord, StationId)), State.SystemSetup,
                   static_cast<int>(sizeof State.SystemSetup.StationId));
}
