#include "tests/sim/SimDeviceData.h"

#include "device_comm/u_comm.h"
#include "tests/sim/SimDevice.h"

namespace simdata {

namespace {

QByteArray Field(const QByteArray& text, int size, char pad) {
  return text.left(size).leftJustified(size, pad);
}

void WithCheck(QByteArray& item) {
  item[item.size() - 1] = static_cast<char>(BlockChecksum(item));
}

// A PS or RadioText entry: the text padded to `size`, its duration, three reserved bytes, the check.
QByteArray TextEntry(const QByteArray& text, int size, int duration) {
  QByteArray item = Field(text, size, ' ');
  item += static_cast<char>(duration);
  item += QByteArray(4, '\0');
  WithCheck(item);
  return item;
}

}  // namespace

QByteArray InfoRecord::Bytes() const {
  QByteArray r;
  r += "\xA5\xA5";
  r += static_cast<char>(family & 0xFF);
  r += static_cast<char>(family >> 8);
  if (family == 1) {
    r += static_cast<char>(hardwareRev);
  } else {
    r += static_cast<char>(mcuId);
    r += static_cast<char>(bootloaderRev);
    r += static_cast<char>(hardwareRev);
  }
  for (quint8 b : systemFw) r += static_cast<char>(b);
  for (quint8 b : processorFw) r += static_cast<char>(b);
  r += Field(serial, 22, '\0');
  r += Field(productName, 11, '\0');
  r += static_cast<char>(features);
  r += '\0';
  return r;
}

QByteArray OlderInfoRecord(const QByteArray& productName, quint32 revision) {
  QByteArray r = Field(productName, 11, ' ');
  for (int i = 0; i < 4; ++i) r += static_cast<char>(revision >> (8 * i));
  return r;
}

InfoRecord PresetProcessor() {
  return InfoRecord{};
}

InfoRecord ChangeoverMpx() {
  InfoRecord r;
  r.productName = "AUDIO-QBT";
  r.serial = "QBT-1907-000031";
  r.systemFw = {3, 1, 5, 0};
  r.features = 0x41;
  return r;
}

InfoRecord ChangeoverDelay() {
  InfoRecord r;
  r.family = 1;
  r.productName = "AUDIO-QBTD";
  r.serial = "QBTD-1811-000009";
  r.systemFw = {3, 2, 0, 2};
  r.features = 0x01;
  return r;
}

InfoRecord CoderOnly() {
  InfoRecord r;
  r.productName = "VX-RDS 2";
  r.serial = "VXR-2302-000450";
  r.systemFw = {3, 2, 0, 3};
  r.features = 0x81;
  return r;
}

QByteArray AfListItem(int index) {
  // List i holds i % 6 frequencies from 88.1 MHz up in 0.4 MHz steps (AF code = f * 10 - 875).
  QByteArray item(27, static_cast<char>(205));
  const int n = index % 6;
  item[0] = static_cast<char>(224 + n);
  for (int k = 0; k < n; ++k) item[1 + k] = static_cast<char>(6 + 4 * k + index);
  WithCheck(item);
  return item;
}

QByteArray PsItem(int index) {
  return TextEntry("RADIO " + QByteArray::number(index + 1), 8, 3 + index % 4);
}

QByteArray RadioTextItem(int index) {
  return TextEntry("Now on air: programme " + QByteArray::number(index + 1) + " - news, music and traffic",
                   64, index % 3 + 1);
}

QByteArray FlagsItem() {
  QByteArray item(38, '\0');
  item[0] = 0x01;  // PI 5001, little-endian
  item[1] = 0x50;
  item[2] = static_cast<char>(1 | 4 | 32 | 128);  // RDS, RadioText, music, TP
  item[3] = 10;                                   // programme type
  item[4] = 0x08;                                 // stereo
  item.replace(5, 16, Field("VX RADIO 101.7", 16, ' '));
  item[21] = 1;
  WithCheck(item);
  return item;
}

QByteArray PresetItem(int slot) {
  QByteArray item(51, '\0');
  item[0] = 2;
  item[2] = static_cast<char>(slot == 19 ? 0x93 : slot);
  item.replace(3, 16, Field(slot == 0 ? "On Air" : "Preset " + QByteArray::number(slot), 16, ' '));
  item[20] = 40;  // stereo expander level
  item[24] = 1;   // AGC on
  item[26] = 5;
  item[27] = static_cast<char>(-40);  // gate level -40 dB
  item[28] = static_cast<char>(0xFF);
  item[31] = 100;  // compression 100 %
  item[33] = 100;  // master release 100 %
  return item;
}

QByteArray SetupItem() {
  QByteArray item(130, '\0');
  for (int i = 0; i < item.size(); ++i) item[i] = static_cast<char>((i * 7 + 3) & 0x3F);
  return item;
}

void Fill(SimDevice& device, const QByteArray& infoRecord) {
  device.SetItem(itInfo, 0, infoRecord);
  for (int i = 0; i < 24; ++i) {
    device.SetItem(itAfList, i, AfListItem(i));
    device.SetItem(itPsName, i, PsItem(i));
    device.SetItem(itRadioText, i, RadioTextItem(i));
  }
  device.SetItem(itFlags, 0, FlagsItem());
  device.SetItem(itFlags, 1, FlagsItem().left(3));
  for (int i = 0; i < 20; ++i) device.SetItem(itPreset, i, PresetItem(i));
  device.SetItem(itSetup, 0, SetupItem());
}

}  // namespace simdata
