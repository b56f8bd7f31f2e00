/*
 * Builds the framed write command and the check-byte block for one write; a preset always takes
 * its run from byte 0 of the source, because offsetOrIndex names the slot there, while setup and
 * item 12 use it as the start of the run.
 */
#include "console/core/processor/DeviceBlockWrite.h"

#include "console/core/device/MessageSet.h"
#include "console/core/device/RecordBytes.h"
#include "device_comm/u_comm.h"

std::optional<TDeviceBlockWrite> DeviceBlockWrite(int itemType, int offsetOrIndex,
                                                  std::span<const quint8> source, int count) {
  QByteArray body;
  std::optional<QByteArray> block;
  switch (itemType) {
    case itPreset:
      body = msgset::WriteItemBody(itPreset, offsetOrIndex);
      block = RunWithBlockChecksum(source, 0, count);
      break;
    case itSetup:
    case itBlock12:
      body = msgset::WriteRangeBody(itemType, offsetOrIndex, count + 1);
      block = RunWithBlockChecksum(source, offsetOrIndex, count);
      break;
    default:
      return std::nullopt;
  }
  // The block helper refused the run, so no command is built either.
  if (!block) return std::nullopt;
  return TDeviceBlockWrite{FrameCommand(body), *block};
}
