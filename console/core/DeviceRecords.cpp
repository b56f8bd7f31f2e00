/*
 * Gives the number of data bytes each answer item carries, mostly the size of the record mirroring
 * it, so the decoder copies exactly that many hex pairs; the static check ties the setup record to
 * kSetupSize.
 */
#include "console/core/DeviceRecords.h"

#include "console/core/device/MessageSet.h"
#include "device_comm/u_comm.h"

namespace msgset {

int AnswerDataSize(int type, int index) {
  switch (type) {
    case itInfo:
      return 50;
    case itAfList:
      return sizeof(TAfListItem);
    case itPsName:
      return sizeof(TPsRecord);
    case itRadioText:
      return sizeof(TRtRecord);
    case itFlags:
      // Flags answer index 1 carries the short record.
      return index == 1 ? sizeof(TRdsFlagsShort) : sizeof(TRdsFlagsRecord);
    case itPreset:
      return sizeof(TPresetSlot);
    case itSetup:
      return sizeof(TSetupRecord);
    case itMeters:
      return sizeof(TMeterRecord);
    case itBlock12:
      return kBlock12Size;
    case itBackupStatus:
      return sizeof(TBackupStatus);
    case itMpxLevels:
      return sizeof(TMpxLevels);
    case itReceivedPi:
      return sizeof(TReceivedPi);
    default:
      return 0;
  }
}

static_assert(sizeof(TSetupRecord) == kSetupSize);

}  // namespace msgset
