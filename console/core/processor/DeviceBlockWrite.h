#pragma once
// One preset or setup write as the block writer hands it to the device: the framed write command
// and the data block, whose last byte is its check byte.
//   item 9 (a preset slot):  "02" "09" ii           count bytes from the start of the source
//   items 10 (setup), 12:    "02" tt oooo ssss      count bytes from `offset` of the source,
//                                                   ssss = count + 1 (the check byte counted)
// Digits are upper-case hex.
#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <span>

struct TDeviceBlockWrite {
  QByteArray Command;  // framed
  QByteArray Block;    // count bytes and their check byte
};

// None for another item type, and for a run that is empty or does not lie inside the source.
std::optional<TDeviceBlockWrite> DeviceBlockWrite(int itemType, int offsetOrIndex,
                                                  std::span<const quint8> source, int count);
