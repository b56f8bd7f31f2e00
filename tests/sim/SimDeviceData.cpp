#include "tests/sim/SimDeviceData.h"

#include <cmath>
#include <memory>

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
  // Slot 0 is the preset on air: a copy of slot kOnAirPosition + 1 naming its list position.
  if (slot == 0) {
    QByteArray onAir = PresetItem(kOnAirPosition + 1);
    onAir[2] = static_cast<char>(kOnAirPosition);
    return onAir;
  }
  // Every edited number inside its editor's range, the bytes nobody edits set apart.
  QByteArray item(51, '\0');
  item[0] = 2;
  item[2] = static_cast<char>(slot);  // slot 19 (the modified copy) is not listed
  item.replace(3, 16, Field("Preset " + QByteArray::number(slot), 16, ' '));
  item[19] = 1;  // stereo expander on, level 40 %
  item[20] = 40;
  item[21] = 0x11, item[22] = 0x22, item[23] = 0x33;
  item[24] = 1;  // AGC on, speed 5
  item[25] = 0x55;
  item[26] = 5;
  item[27] = static_cast<char>(-40);  // gate level -40 dB
  item[28] = static_cast<char>(0xFF);
  item[29] = static_cast<char>(slot * 5);    // drive 0.5 dB per slot
  item[31] = static_cast<char>(100 + slot);  // compression %
  item[33] = 100;                            // master release %
  item[35] = 50;                             // band link %
  item[36] = 60;                             // brilliance %
  item[38] = static_cast<char>(-5);          // presence -0.5 dB
  item[39] = 15;                             // bass EQ 1.5 dB at 80 Hz, Q 1.40, order 2
  item[40] = 80;
  item[41] = static_cast<char>(140);
  item[42] = 2;
  item[43] = static_cast<char>(-10);  // bass limiter -1.0 dB, release 100 %
  item[44] = static_cast<char>(0xFF);
  item[45] = 100;
  item[47] = static_cast<char>(-30);  // bass clipper -3.0 dB, softness 4
  item[48] = static_cast<char>(0xFF);
  item[49] = 4;
  item[50] = 0x5A;
  return item;
}

QByteArray SetupItem() {
  QByteArray item(130, '\0');
  for (int i = 0; i < item.size(); ++i) item[i] = static_cast<char>((i * 7 + 3) & 0x3F);
  // Preset models: one preset for every input, the one on air; the per-input choices 0, 4, 7.
  item[38] = 0, item[39] = 4, item[40] = 7;
  item[41] = kOnAirPosition;
  item[42] = 0;
  return item;
}

namespace {

void PutWord(QByteArray& item, int at, int value) {
  item[at] = static_cast<char>(value & 0xFF);
  item[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A wave around `mid` of amplitude `swing`, 40 steps long, shifted by `phase` steps.
int Wave(int step, int phase, int mid, int swing) {
  constexpr double kPi = 3.14159265358979323846;
  return mid + static_cast<int>(std::lround(swing * std::sin(2 * kPi * (step + phase) / 40.0)));
}

}  // namespace

MeterModel MeterModelOf(const QByteArray& info) {
  MeterModel m;
  if (info.size() < 48 || static_cast<quint8>(info[0]) != 0xA5 || static_cast<quint8>(info[1]) != 0xA5)
    return m;
  const bool family1 = info[2] == 1;
  const QByteArray name = info.mid(family1 ? 35 : 37, 11);
  const int features = static_cast<quint8>(info.size() > (family1 ? 46 : 48) ? info[family1 ? 46 : 48] : 0);
  m.changeover = name.contains("AUDIO-QBT");
  m.inputs = m.changeover && (features & 0x40) ? 4 : 3;
  return m;
}

QByteArray MeterItem(const MeterModel& model, int step) {
  QByteArray item(25, '\0');
  item[0] = static_cast<char>((step / 50) % model.inputs);
  // Network, digital, analog, output: left and right, levels 0..2048.
  for (int k = 0; k < 8; ++k) PutWord(item, 1 + 2 * k, Wave(step, 3 * k, 1100, 940));
  if (model.changeover) {
    PutWord(item, 17, Wave(step, 5, 1024, 1000));  // MPX left and right
    PutWord(item, 19, Wave(step, 9, 1024, 1000));
  } else {
    PutWord(item, 17, Wave(step, 2, 1700, 340));  // bass, master limiter: 0..2047
    PutWord(item, 19, Wave(step, 12, 1700, 340));
  }
  PutWord(item, 21, Wave(step, 22, 1700, 340));  // HF limiter
  item[23] = static_cast<char>(Wave(step, 7, 55, 40));
  quint8 status = 0;
  if (Wave(step, 0, 0, 100) < -60) status |= 0x02;  // gate
  if (Wave(step, 3, 0, 100) > 90) status |= 0x01;   // analogue clip
  item[24] = static_cast<char>(status);
  return item;
}

QByteArray MpxLevelsItem(int step) {
  QByteArray item(8, '\0');
  PutWord(item, 1, Wave(step, 4, 350, 60));   // RDS 3.5 kHz
  PutWord(item, 3, Wave(step, 11, 680, 30));  // pilot 6.8 kHz
  PutWord(item, 5, Wave(step, 0, 700, 380));  // MPX up to 108 kHz
  return item;
}

QByteArray BackupStatusItem(int step) {
  QByteArray item(8, '\0');
  for (int slot = 0; slot < 4; ++slot) {
    // Present (a long time since the last alarm), in alarm (a short time) or lost (no signal).
    switch ((step / 20 + slot) % 3) {
      case 0:
        item[2 * slot] = static_cast<char>(200);
        item[2 * slot + 1] = 1;
        break;
      case 1:
        item[2 * slot] = 1;
        item[2 * slot + 1] = 1;
        break;
      default:
        break;
    }
  }
  return item;
}

QByteArray ReceivedPiItem() {
  QByteArray item(11, '\0');
  PutWord(item, 0, 0x5001);
  return item;
}

void MoveMeters(SimDevice& device, const MeterModel& model) {
  // One step per answer of each item.
  auto steps = std::make_shared<std::array<int, 4>>();
  device.SetItemSource(itMeters, [model, steps] { return MeterItem(model, (*steps)[0]++); });
  device.SetItemSource(itMpxLevels, [steps] { return MpxLevelsItem((*steps)[1]++); });
  device.SetItemSource(itBackupStatus, [steps] { return BackupStatusItem((*steps)[2]++); });
  device.SetItemSource(itReceivedPi, [] { return ReceivedPiItem(); });
}

QByteArray SetupItemOf(const InfoRecord& model) {
  QByteArray item(130, '\0');
  const auto set = [&item](int offset, std::initializer_list<int> bytes) {
    for (int b : bytes) item[offset++] = static_cast<char>(b);
  };
  // Bytes no editor shows, set apart.
  for (int i : {0, 1, 3, 4}) item[i] = static_cast<char>(0xA0 + i);
  for (int i = 22; i <= 36; ++i) item[i] = static_cast<char>(0xA0 + i);
  for (int i = 67; i <= 76; ++i) item[i] = static_cast<char>(0x10 + i);
  for (int i = 102; i < 130; ++i) item[i] = static_cast<char>(0x40 + i);
  // Station label and mute bit as the flags block has them.
  set(2, {0x15});  // RDS and RadioText on, bit 4 set apart
  item.replace(5, 16, Field("VX RADIO 101.7", 16, ' '));
  set(21, {0x01});
  set(37, {35});                     // RDS level 3.5 kHz
  set(43, {68, -25, 0, 0, 3});       // pilot 6.8 kHz, -0.25 degree; STEREO; analog input; AES rate
  set(49, {25, -30});                // digital +2.5 dB, network -3.0 dB
  set(53, {1, -20, 1, 0, -10, 89});  // 50uS; out -2.0 dB, 50uS, clipped and filtered; MPX -1.0 dB, 89 %
  set(59, {192, 168, 1, 50, 192, 168, 1, 1});
  set(77, {24, 0x08, 0xCF});               // 255.255.255.0, port 53000
  set(80, {0x50, 120, 30, -40, 0, 1, 2});  // backup off (bits 4, 6 set apart), times, threshold, inputs
  set(87, {0, 0x21, 0x22, 0x23, 0x01, 0x52, 0x24});  // fourth input, spares, PI 5201
  set(94, {0, 0, 10, 44, -60});                      // split mode; AES out -6.0 dB
  set(99, {0x33, 0x34, 0x35});

  const bool changeover = model.productName.contains("AUDIO-QBT");
  const bool coderOnly = model.family == 2 && (model.features & 0x80) != 0;
  const bool conform = changeover || model.systemFw[0] * 10 + model.systemFw[1] >= 32;
  if (changeover) {
    set(41, {60, 0});      // out clip 6.0 dB, preemphasis limiter off
    set(48, {20});         // analog +2.0 dB
    set(51, {-60, 0x77});  // MPX audio level -6.0 dB; byte 52 not interpreted
    set(80, {0xAC});       // check PI, ignore regional (bits 5 and 7 set apart), backup off
    if (model.productName.contains("AUDIO-QBTD")) {
      set(87, {3});           // the fourth input MPX, which this model's lists lack
      set(99, {0xB0, 0x04});  // audio delay 1200 ms
    } else {
      set(45, {3, 3});        // MONO L, beyond the MPX decoder's list; the MPX input on air
      set(84, {3, 0, 1, 2});  // inputs MPX, analog, digital, network
    }
  } else if (coderOnly) {
    set(41, {60, 1});       // out clip 6.0 dB, preemphasis limiter on
    set(48, {-15});         // analog -1.5 dB
    set(51, {0x5A, 0xA5});  // no bypass level here
    set(80, {0x51});        // backup on
  } else {
    set(38, {1, 4, 7, 2, 1});       // per-input presets 1, 4, 7 in use; common preset 2
    set(48, {conform ? -15 : -3});  // analog -1.5 dB, or -3 dB in whole dB
    set(51, {-35, -1});             // bypass -3.5 dB
    if (conform) set(99, {1});      // input HPF on
  }
  if (!changeover && conform) set(100, {1, 45});  // MPX power limiter on, 4.5 dBr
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
  device.SetItem(itMeters, 0, MeterItem(MeterModelOf(infoRecord), 0));
  device.SetItem(itMpxLevels, 0, MpxLevelsItem(0));
  device.SetItem(itBackupStatus, 0, BackupStatusItem(0));
  device.SetItem(itReceivedPi, 0, ReceivedPiItem());
}

}  // namespace simdata
