/*
 * Holds the segments built while an image is read, then checks and shapes them. AddSegment makes
 * the newest segment current, and only that segment receives data. FirstOverlap sweeps the
 * segments in address order, and PadToWords widens odd edges from a copy of the segments as they
 * were read.
 */
#include "firmware_loader/SegmentList.h"

#include <algorithm>

namespace {

constexpr char kErased = '\xFF';

// The byte at `address` in any of `segments`, or the erased value.
char ByteAt(const std::vector<TSegment>& segments, quint64 address) {
  // When segments overlap, the first in list order gives the byte.
  for (const TSegment& s : segments)
    if (address >= s.Address && address < s.End())
      return s.DataBuf[static_cast<qsizetype>(address - s.Address)];
  return kErased;
}

}  // namespace

void TSegmentList::AddSegment(quint32 address) {
  FSegments.push_back(TSegment{address, {}});
  FCurrentSegment = Count() - 1;
}

void TSegmentList::AddDataToCurrentSegment(const char* data, qsizetype length) {
  if (FCurrentSegment < 0) return;
  FSegments[static_cast<size_t>(FCurrentSegment)].DataBuf.append(data, length);
}

void TSegmentList::Clear() {
  FSegments.clear();
  FCurrentSegment = -1;
}

quint64 TSegmentList::ByteSize() const {
  quint64 n = 0;
  for (const TSegment& s : FSegments) n += s.Len();
  return n;
}

qint64 TSegmentList::FirstOverlap() const {
  std::vector<const TSegment*> byStart;
  for (const TSegment& s : FSegments)
    if (s.Len() > 0) byStart.push_back(&s);
  std::sort(byStart.begin(), byStart.end(),
            [](const TSegment* a, const TSegment* b) { return a->Address < b->Address; });
  quint64 reach = 0;  // the highest end of the segments before
  for (const TSegment* s : byStart) {
    // With [0x100, 0x110) and then [0x10C, 0x120), the answer is 0x10C.
    if (s->Address < reach) return s->Address;
    reach = std::max(reach, s->End());
  }
  return -1;
}

void TSegmentList::PadToWords() {
  // Pad bytes come from this unpadded copy, so one segment's padding is never taken for image data
  // by its neighbour.
  const std::vector<TSegment> asRead = FSegments;
  for (TSegment& s : FSegments) {
    if (s.Address & 1) {
      // A 3-byte segment at 0x101 takes the byte at 0x100 and becomes 4 bytes from 0x100, which
      // then ends at 0x104 and needs no byte appended.
      s.DataBuf.prepend(ByteAt(asRead, s.Address - 1u));
      --s.Address;
    }
    if (s.End() & 1) s.DataBuf.append(ByteAt(asRead, s.End()));
  }
}
