/*
 * Interprets the device's information answer. ReadInfoAnswer copies the first 4 data bytes to test
 * for the magic word. Without it, the frame is read as an older layout that gives only two text
 * lines. With it, the family picks a layout table, the full record is copied, and the lines,
 * version and model flags follow. The model predicates judge the stored record and product name.
 */
#include "console/core/device/DeviceInfo.h"

#include <QtEndian>

#include "console/core/device/AnswerFrame.h"
#include "device_comm/T_Utils.h"
#include "platform/Win1252.h"

namespace {

// A text field shown at most `width` characters long, ending early at a zero byte, padded with
// spaces on the left to `width` ("%11.11s").
QString FixedField(const quint8* bytes, int width) {
  // A zero byte ends the text early: "ABC" then zeros, width 11, gives eight spaces and "ABC".
  QByteArray field(reinterpret_cast<const char*>(bytes), width);
  const qsizetype zero = field.indexOf('\0');
  if (zero >= 0) field.truncate(zero);
  return win1252::Decode(field).rightJustified(width, ' ');
}

QString VersionText(const quint8* v) {
  return QString::asprintf("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
}

QStringList OlderLayoutLines(const QByteArray& frameText) {
  // The revision: frame characters 30..37 (data bytes 11..14) as one hex number, byte order
  // swapped, written in decimal with at most one leading zero, read two digits at a time.
  const QByteArray hex = frameText.mid(29, 8);
  quint32 raw = 0;
  // Each character is one hex digit; any that is not hex makes the whole revision 0.
  for (char c : hex) {
    const std::optional<int> d = HexPairAt(QByteArray(1, c), 1);
    if (!d) {
      raw = 0;
      break;
    }
    raw = raw << 4 | static_cast<quint32>(*d);
  }
  const quint32 value = qbswap(raw);
  QString digits = QString::number(value);
  // A 7-digit value gets one leading zero; shorter values stay short, leaving later fields short
  // or empty.
  if (digits.size() < 8) digits.prepend('0');
  const QString revision =
      digits.mid(0, 2) + "." + digits.mid(2, 2) + "." + digits.mid(4, 2) + "." + digits.mid(6, 2);

  // Name bytes whose pair does not parse stay 0.
  QByteArray name(TDeviceInfo::kOlderNameSize, '\0');
  for (int i = 0; i < TDeviceInfo::kOlderNameSize; ++i) {
    const std::optional<int> v = HexPairAt(frameText, kAnswerDataPos + 2 * i);
    if (v) name[i] = static_cast<char>(*v);
  }
  return {"Firmware revision:" + revision, "Product name:" + TrimControls(win1252::Decode(name).toUpper())};
}

}  // namespace

const TDeviceInfoLayout* TDeviceInfo::Layout() const {
  // Without the magic word or with an unknown family, every accessor below returns 0 or empty.
  if (!HasMagic()) return nullptr;
  switch (Family()) {
    case 1:
      return &kFamily1;
    case 2:
      return &kFamily2;
    default:
      return nullptr;
  }
}

int TDeviceInfo::Version() const {
  const TDeviceInfoLayout* l = Layout();
  if (!l) return 0;
  const quint8* v = &Bytes[l->SystemFw];
  return v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
}

QByteArray TDeviceInfo::ProductName() const {
  const TDeviceInfoLayout* l = Layout();
  if (!l) return {};
  return QByteArray(reinterpret_cast<const char*>(&Bytes[l->ProductName]), 11);
}

QStringList TDeviceInfo::InfoLines() const {
  const TDeviceInfoLayout* l = Layout();
  if (!l) return {};
  QStringList lines;
  lines << FixedField(&Bytes[l->ProductName], 11);
  lines << "System Fw:" + VersionText(&Bytes[l->SystemFw]);
  lines << "Processor Fw:" + VersionText(&Bytes[l->ProcessorFw]);
  lines << QString::asprintf("Hardware rev:%d", Bytes[l->HardwareRev]);
  // A negative offset means the family's layout has no such field.
  if (l->BootloaderRev >= 0) lines << QString::asprintf("Bootloader rev:%d", Bytes[l->BootloaderRev]);
  lines << "Serial:" + FixedField(&Bytes[l->Serial], 22);
  if (l->McuId >= 0) lines << QString::asprintf("MCU Id:%2.2X", Bytes[l->McuId]);
  return lines;
}

namespace model {

bool IsChangeOver(const QByteArray& prodName) {
  return prodName.contains("AUDIO-QBT");
}

bool IsDelay(const QByteArray& prodName) {
  return prodName.contains("AUDIO-QBTD") && IsChangeOver(prodName);
}

bool IsCoderOnly(const TDeviceInfo& info) {
  return (info.Bytes[TDeviceInfo::kCoderOnlyByte] & TDeviceInfo::kCoderOnlyBit) != 0;
}

bool IsMpxChangeover(const TDeviceInfo& info, const QByteArray& prodName) {
  if (!IsChangeOver(prodName)) return false;
  switch (info.Family()) {
    case 1:
      return (info.Bytes[kFamily1.Features] & TDeviceInfo::kMpxOrStereoBit) != 0;
    case 2:
      return (info.Bytes[kFamily2.Features] & TDeviceInfo::kMpxOrStereoBit) != 0;
    default:
      // An unknown family counts as an MPX changeover.
      return true;
  }
}

bool HasPresets(const TDeviceInfo& info, const QByteArray& prodName) {
  return info.HasMagic() && info.Family() == 2 && !IsChangeOver(prodName) && !IsCoderOnly(info);
}

bool HasRdsCoder(const TDeviceInfo& info) {
  const TDeviceInfoLayout* l = info.Layout();
  return l && (info.Bytes[l->Features] & TDeviceInfo::kRdsCoderBit) != 0;
}

}  // namespace model

TInfoVerdict ReadInfoAnswer(const QByteArray& frameText, TDeviceInfo& info, QByteArray& thisProdName) {
  TInfoVerdict verdict;
  // Four bytes suffice for the magic test; the full copy below overwrites them.
  HexToBuffer(frameText, kAnswerDataPos, info.Bytes.data(), 4);
  if (!info.HasMagic()) {
    verdict.kind = TInfoVerdict::Kind::OlderLayout;
    verdict.Lines = OlderLayoutLines(frameText);
    return verdict;
  }
  const TDeviceInfoLayout* layout = info.Layout();
  if (!layout) {
    verdict.kind = TInfoVerdict::Kind::NotCompatible;
    return verdict;
  }
  // Bytes after a pair that does not parse keep their earlier contents.
  HexToBuffer(frameText, kAnswerDataPos, info.Bytes.data(), layout->Size);
  thisProdName = info.ProductName();
  verdict.Lines = info.InfoLines();

  const int version = info.Version();
  // RdsAudioMute is set before the version check, so it holds even for a rejected firmware.
  verdict.RdsAudioMute = model::IsCoderOnly(info) && version > 3201;
  const int major = version / 100;
  // Version 3201 gives major 32 and passes; 3300 gives 33 and is rejected.
  if (major >= 33) {
    verdict.kind = TInfoVerdict::Kind::FirmwareNotCompatible;
    return verdict;
  }
  verdict.kind = TInfoVerdict::Kind::Accepted;
  verdict.Conform32xx = model::IsChangeOver(thisProdName) || major >= 32;
  verdict.StereoCoder = (info.Bytes[TDeviceInfo::kCoderOnlyByte] & TDeviceInfo::kMpxOrStereoBit) != 0;
  return verdict;
}
