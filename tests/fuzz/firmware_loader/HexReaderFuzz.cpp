// The Intel HEX reader on any text, against a plain reading of the records kept here: the text is
// accepted exactly when the records up to the end-of-file record are well formed, hold data, no
// byte twice and nothing beyond 32 bits. An accepted image holds the records' bytes and nothing
// else but the pad bytes that widen its segments to whole words (the image's own byte where it
// has one, else 0xFF); its segments are the file's runs (a data record that starts where the one
// before ended continues its run; a record without data holds no byte), in the file's order,
// each widened to whole words; they lie within the 32-bit address space and share at most such a
// word. A refused text leaves no image, neither in the reader's list nor in the loader.
#include <QBuffer>

#include <algorithm>
#include <map>
#include <vector>

#include "firmware_loader/HexReader.h"
#include "firmware_loader/SegmentList.h"
#include "firmware_loader/u_streamIO.h"
#include "firmware_loader/uploader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr quint64 kAddressSpace = quint64(1) << 32;

// What the records say: the bytes by address, and whether the text is a complete image.
struct Expected {
  bool wellFormed = false;  // every record up to an end-of-file record is well formed
  bool heldTwice = false;
  quint64 lowestTwice = 0;
  std::map<quint64, quint8> bytes;
  // The runs of data, [start, end) in the file's order.
  std::vector<std::pair<quint64, quint64>> runs;

  bool Accepted() const { return wellFormed && !heldTwice && !bytes.empty(); }
};

std::vector<QByteArray> Lines(const QByteArray& text) {
  std::vector<QByteArray> lines;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.mid(pos, end - pos));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    pos = end + 1;
  }
  return lines;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes written as hex pairs after the colon, up to the first pair that is not hex.
std::vector<quint8> HexBytes(const QByteArray& line) {
  std::vector<quint8> bytes;
  for (qsizetype i = 1; i + 1 < line.size(); i += 2) {
    const int hi = HexDigit(line[i]);
    const int lo = HexDigit(line[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes.push_back(static_cast<quint8>(hi * 16 + lo));
  }
  return bytes;
}

Expected Read(const QByteArray& text) {
  Expected e;
  quint64 segmentBase = 0;
  quint64 linearBase = 0;
  for (const QByteArray& line : Lines(text)) {
    if (!line.startsWith(':')) return e;
    const std::vector<quint8> b = HexBytes(line);
    if (b.size() < 5 || b.size() < 5u + b[0]) return e;
    const std::size_t count = b[0];
    quint8 sum = 0;
    for (std::size_t i = 0; i < 5 + count; ++i) sum = static_cast<quint8>(sum + b[i]);
    if (sum != 0) return e;
    const quint64 address = quint64(b[1]) << 8 | b[2];
    const quint8* data = b.data() + 4;
    switch (b[3]) {
      case 0: {
        const quint64 at = address + segmentBase + linearBase;
        if (at + count > kAddressSpace) return e;
        if (count > 0) {
          if (!e.runs.empty() && e.runs.back().second == at)
            e.runs.back().second = at + count;
          else
            e.runs.emplace_back(at, at + count);
        }
        for (std::size_t i = 0; i < count; ++i) {
          if (!e.bytes.emplace(at + i, data[i]).second && (!e.heldTwice || at + i < e.lowestTwice)) {
            e.lowestTwice = at + i;
            e.heldTwice = true;
          }
        }
        break;
      }
      case 1:
        e.wellFormed = true;
        return e;
      case 2:
      case 4:
        if (address != 0 || count != 2) return e;
        (b[3] == 2 ? segmentBase : linearBase) = (quint64(data[0]) << 8 | data[1]) << (b[3] == 2 ? 4 : 16);
        break;
      case 3:
        break;
      default:
        return e;
    }
  }
  return e;
}

void CheckImage(const TSegmentList& segments, const Expected& e) {
  FUZZ_CHECK(static_cast<std::size_t>(segments.Count()) == e.runs.size());
  for (int i = 0; i < segments.Count(); ++i) {
    const auto& [start, end] = e.runs[static_cast<std::size_t>(i)];
    FUZZ_CHECK(segments[i].Address == (start & ~quint64(1)) &&
               segments[i].End() == ((end + 1) & ~quint64(1)));
  }
  std::vector<const TSegment*> byStart;
  quint64 held = 0;
  for (int i = 0; i < segments.Count(); ++i) {
    const TSegment& s = segments[i];
    FUZZ_CHECK(s.Len() > 0 && s.Address % 2 == 0 && s.Len() % 2 == 0 && s.End() <= kAddressSpace);
    for (quint64 a = s.Address; a < s.End(); ++a) {
      const quint8 b = static_cast<quint8>(s.DataBuf[static_cast<qsizetype>(a - s.Address)]);
      const auto it = e.bytes.find(a);
      if (it != e.bytes.end()) {
        FUZZ_CHECK(b == it->second);
      } else {
        // A pad byte: only at a segment's ends, the erased value.
        FUZZ_CHECK(a == s.Address || a + 1 == s.End());
        FUZZ_CHECK(b == 0xFF);
      }
    }
    held += s.Len();
    byStart.push_back(&s);
  }
  // Every byte of the records is in the image, and the segments share at most one word each.
  std::sort(byStart.begin(), byStart.end(),
            [](const TSegment* a, const TSegment* b) { return a->Address < b->Address; });
  quint64 reach = 0;
  quint64 shared = 0;
  for (const TSegment* s : byStart) {
    if (s->Address < reach) {
      FUZZ_CHECK(std::min(reach, s->End()) - s->Address <= 2);
      shared += std::min(reach, s->End()) - s->Address;
    }
    reach = std::max(reach, s->End());
  }
  FUZZ_CHECK(held - shared >= e.bytes.size());
  FUZZ_CHECK(held - shared <= e.bytes.size() + 2 * static_cast<quint64>(segments.Count()));
  for (const auto& [address, value] : e.bytes) {
    const bool inImage = std::any_of(byStart.begin(), byStart.end(), [address = address](const TSegment* s) {
      return address >= s->Address && address < s->End();
    });
    FUZZ_CHECK(inImage);
  }
}

// Never destroyed: it owns a timer, and the application object outlives every input.
ClUploader& Loader() {
  static ClUploader* const loader = new ClUploader;
  return *loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray text = fuzz::Bytes(data, size);
  const Expected e = Read(text);

  QBuffer buffer;
  buffer.setData(text);
  FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
  TStreamTextReader reader(buffer);
  TSegmentList segments;
  segments.AddSegment(0x1000);
  segments.AddDataToCurrentSegment("left over", 9);
  const THexReadResult r = ReadIntelHex(reader, segments);

  FUZZ_CHECK((r.Code == hrComplete) == e.Accepted());
  if (r.Code != hrComplete) {
    FUZZ_CHECK(!HexFailureText(r).isEmpty());
    FUZZ_CHECK(segments.IsEmpty());
    if (e.wellFormed && e.heldTwice) FUZZ_CHECK(r.Code == hrOverlap && r.Address == e.lowestTwice);
  } else {
    FUZZ_CHECK(r.Bytes == e.bytes.size());
    FUZZ_CHECK(r.LastAddress == ((e.bytes.rbegin()->first + 2) & ~quint64(1)));
    CheckImage(segments, e);
  }

  // The loader takes the same text as an image, or unloads what it held.
  QBuffer again;
  again.setData(text);
  FUZZ_CHECK(Loader().LoadFromStream(again) == e.Accepted());
  FUZZ_CHECK(Loader().IsLoaded() == e.Accepted());
  if (!e.Accepted()) FUZZ_CHECK(Loader().Segments().IsEmpty());
  return 0;
}
