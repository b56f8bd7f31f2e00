#pragma once
// TDeviceInfo, the device information record (item 0), and the model rules the console derives
// from it: which family or older layout answered, the firmware version and whether the console
// can work with it, the information lines of the Connection page, and the model predicates.
#include <QByteArray>
#include <QStringList>

#include <array>

// Where each field sits in the record of one family (byte offsets; -1: not in this family).
struct TDeviceInfoLayout {
  int Size;           // record bytes on the wire
  int McuId;          // 1 byte
  int BootloaderRev;  // 1 byte
  int HardwareRev;    // 1 byte
  int SystemFw;       // 4 bytes a, b, c, d
  int ProcessorFw;    // 4 bytes a, b, c, d
  int Serial;         // 22 characters
  int ProductName;    // 11 characters
  int Features;       // bit 0 RDS coder, bit 6 MPX input (changeover) or stereo coder
};
//                                         size mcu boot hw  sys proc serial name features
inline constexpr TDeviceInfoLayout kFamily1{48, -1, -1, 4, 5, 9, 13, 35, 46};
inline constexpr TDeviceInfoLayout kFamily2{50, 4, 5, 6, 7, 11, 15, 37, 48};

struct TDeviceInfo {
  static constexpr int kSize = 50;
  static constexpr quint8 kMagicByte = 0xA5;  // bytes 0..1: the word 0xA5A5
  static constexpr int kFamilyOffset = 2;     // 16-bit family: 1 or 2
  // Bit 7 of byte 48 marks a coder-only device; it is read there for either family.
  static constexpr int kCoderOnlyByte = 48;
  static constexpr quint8 kRdsCoderBit = 0x01;
  static constexpr quint8 kMpxOrStereoBit = 0x40;
  static constexpr quint8 kCoderOnlyBit = 0x80;
  // The older layout, without the magic word: product name, then the firmware revision as a
  // 32-bit little-endian number.
  static constexpr int kOlderNameSize = 11;
  static constexpr int kOlderRevisionOffset = 11;

  std::array<quint8, kSize> Bytes{};

  bool HasMagic() const { return Bytes[0] == kMagicByte && Bytes[1] == kMagicByte; }
  int Family() const { return Bytes[kFamilyOffset] | Bytes[kFamilyOffset + 1] << 8; }
  // The layout of a record with the magic word and a known family, else null.
  const TDeviceInfoLayout* Layout() const;
  // a*1000 + b*100 + c*10 + d of the system firmware bytes, each taken whole.
  int Version() const;
  // The 11 product-name bytes, zero bytes included.
  QByteArray ProductName() const;
  // The lines shown in the information list, in order.
  QStringList InfoLines() const;
  void Clear() { Bytes.fill(0); }
};

// Model predicates. `prodName` is the product name of the last record with the magic word.
namespace model {
bool IsChangeOver(const QByteArray& prodName);
bool IsDelay(const QByteArray& prodName);
bool IsCoderOnly(const TDeviceInfo& info);
bool IsMpxChangeover(const TDeviceInfo& info, const QByteArray& prodName);
bool HasPresets(const TDeviceInfo& info, const QByteArray& prodName);
bool HasRdsCoder(const TDeviceInfo& info);
}  // namespace model

// What an information answer means for the console.
struct TInfoVerdict {
  enum class Kind : int {
    OlderLayout = 0,            // `Lines` are added to the information list; nothing else changes
    NotCompatible = 1,          // family other than 1 or 2
    FirmwareNotCompatible = 2,  // firmware major version 33 or later
    Accepted = 3,               // `Lines` replace the information list; lay the window out
  };
  Kind kind = Kind::OlderLayout;
  QStringList Lines;
  bool RdsAudioMute = false;  // coder-only device with firmware above 3.2.0.1
  bool Conform32xx = false;
  bool StereoCoder = false;
};

inline constexpr char kNotCompatibleText[] = "Not Compatible with this device";
inline constexpr char kFirmwareNotCompatibleText[] = "Firmware version not compatible.";

// Reads the information answer `frameText` (a checked answer frame, data from character 8) into
// `info` and, for a record with the magic word, `thisProdName`. Data that stop parsing partway
// leave the bytes parsed so far.
TInfoVerdict ReadInfoAnswer(const QByteArray& frameText, TDeviceInfo& info, QByteArray& thisProdName);
