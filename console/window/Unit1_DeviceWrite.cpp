// The console's one write routine for presets and setup bytes: the block handshake in block-write
// mode, with the polling timer stopped and the commands disabled, and everything put back after.
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

#include "console/core/processor/DeviceBlockWrite.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/TransferScope.h"
#include "device_comm/blk_comm.h"

bool TForm1::WriteDeviceBlock(int itemType, int offsetOrIndex, std::span<const quint8> source, int count) {
  const TTransferScope transfer(*Vacomm1, kDeviceWriteTerms);
  const auto clearStatus = qScopeGuard([this] {
    sBarProgress->setValue(0);
    sBarText->clear();
  });

  bool result = false;
  if (const std::optional<TDeviceBlockWrite> write = DeviceBlockWrite(itemType, offsetOrIndex, source, count))
    result = State.Communicator->TxSafe(*Vacomm1, write->Command, write->Block);
  if (!result) MessageDlg(this, QStringLiteral("Error writing parameters"), TMsgDlgType::mtError, mbOK);
  return result;
}
