#pragma once
// The image read from an Intel HEX text: contiguous runs of bytes (TSegment), each with its
// absolute start address, in the order the text started them (not sorted; they may touch).
#include <QByteArray>
#include <QtGlobal>
#include <vector>

struct TSegment {
  quint32 Address = 0;  // absolute byte address of the first byte
  QByteArray DataBuf;

  quint64 Len() const { return static_cast<quint64>(DataBuf.size()); }
  // One past the last byte; up to 2^32, so 64 bits.
  quint64 End() const { return Address + Len(); }
};

class TSegmentList {
 public:
  // Appends an empty segment at `address` and makes it the one that receives data.
  void AddSegment(quint32 address);
  // Appends to the current segment; nothing while there is none.
  void AddDataToCurrentSegment(const char* data, qsizetype length);
  void Clear();

  quint64 ByteSize() const;
  int Count() const { return static_cast<int>(FSegments.size()); }
  bool IsEmpty() const { return FSegments.empty(); }
  const TSegment& operator[](int i) const { return FSegments[static_cast<size_t>(i)]; }

  // The lowest address held by two segments, or -1 when no byte is held twice.
  qint64 FirstOverlap() const;
  // Widens every segment to whole 16-bit words: the boot loader addresses flash by words, so a
  // segment at an odd address or of odd length would otherwise put its bytes one address low.
  // A pad byte takes the image's own byte at that address when another segment holds it, else
  // the erased value 0xFF, so two segments sharing a word write it alike.
  void PadToWords();

 private:
  std::vector<TSegment> FSegments;
  int FCurrentSegment = -1;
};
