#pragma once
// TPacker: reads a firmware container, several firmware images for the processor's
// microcontrollers in one file, into a job list of items (TProgramStreams), each with its header
// and its data in memory. The system only reads containers.
//
// File: TMainHeader (64 bytes), then FilesCount times a TFileHeader (60 bytes) followed by
// FileLength bytes of data. Numbers little-endian, records packed; text fields single-byte
// characters, zero-padded.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <vector>

enum TFileTarget : quint8 {
  tgCPU = 0,     // main microcontroller
  tgSubsys = 1,  // sub-system microcontroller
  tgDSP = 2,     // signal processor
};

enum TFileType : quint8 {
  tyHEX = 0,  // Intel HEX text
  tyBIN = 1,  // binary image
};

namespace packflags {
constexpr quint32 kScrambled = 0x1;
constexpr quint32 kCompressed = 0x2;
}  // namespace packflags

struct TMainHeader {
  static constexpr int kSize = 64;
  static constexpr quint32 kHeaderID = 0x2710;
  static constexpr quint32 kHeaderRevision = 1;

  std::array<char, 32> HeaderString{};  //  0: "<PgmContainerFile>"
  quint32 HeaderID = 0;                 // 32: kHeaderID
  quint32 HeaderRevision = 0;           // 36: kHeaderRevision
  std::array<char, 10> ProductName{};   // 40: kept, not interpreted
  std::array<char, 10> HwRevision{};    // 50: kept, not interpreted
  quint32 FilesCount = 0;               // 60: items that follow

  static TMainHeader FromBytes(const char* bytes);
  bool IsValid() const;
};

struct TFileHeader {
  static constexpr int kSize = 60;

  std::array<char, 32> HeaderString{};       //  0: "<PgmFile>"
  quint32 HeaderID = 0;                      // 32: TMainHeader::kHeaderID
  std::array<char, 10> FirmwareRevision{};   // 36
  std::array<char, 4> PersistentRevision{};  // 46: "DataStruct" in the loader's report
  quint8 FileTarget = 0;                     // 50: TFileTarget
  quint8 FileType = 0;                       // 51: TFileType
  quint32 Flags = 0;                         // 52: packflags
  quint32 FileLength = 0;                    // 56: bytes of data after this header

  static TFileHeader FromBytes(const char* bytes);
  bool IsValid() const;
};

// The text of a zero-padded field: up to its first zero byte or its end.
QString FieldText(const char* field, size_t size);
template <size_t N>
QString FieldText(const std::array<char, N>& field) {
  return FieldText(field.data(), N);
}

// One item: its header and its data, descrambled.
struct TProgramStreams {
  TFileHeader Header;
  QByteArray Stream;
};

// Undoes (and makes) the scrambling in place: byte i XOR (i mod 256).
void DescrambleStream(QByteArray& stream);

class TPacker {
 public:
  // Reads a container. A file that does not exist changes nothing; otherwise the job list is
  // cleared and filled with the items that read.
  void LoadJob(const QString& fileName);
  void ClearJobs();

  const TMainHeader& JobsInfo() const { return FMainHeader; }
  const std::vector<std::unique_ptr<TProgramStreams>>& JobList() const { return FJobList; }
  // Every item the main header announces was read whole into the job list.
  bool AllItemsRead() const { return FAllItemsRead; }

  static QString StringOfTarget(int target);

  // The warning shown when an item is compressed.
  std::function<void(const QString& text)> OnWarning;

 private:
  TMainHeader FMainHeader;
  std::vector<std::unique_ptr<TProgramStreams>> FJobList;
  bool FAllItemsRead = false;
};
