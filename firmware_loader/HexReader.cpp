/*
 * Parses Intel HEX text line by line into a TSegmentList. ReadImage keeps reading while the code
 * is still hrNoEndRecord, so the first line that sets any other code ends the loop. Each line is
 * parsed into a Record, its checksum is checked, and it is applied: data records extend the
 * current segment or start a new one, while base records set offsets that are added to later data
 * addresses. After the end record the image is checked for data and overlaps, counted and padded
 * to words. ReadIntelHex empties the list on every other outcome.
 */
#include "firmware_loader/HexReader.h"

#include "firmware_loader/SegmentList.h"
#include "firmware_loader/u_streamIO.h"

namespace {

enum : quint8 {
  kData = 0x00,
  kEndOfFile = 0x01,
  kExtendedSegment = 0x02,
  kStartSegment = 0x03,
  kExtendedLinear = 0x04,
};

// The limit is exclusive, so a record ending exactly at 2^32 is accepted.
constexpr quint64 kAddressSpace = quint64(1) << 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte written as two hex digits at `pos`, or -1.
int HexPair(const QByteArray& line, qsizetype pos) {
  // Fewer than two characters left at `pos` reads as no byte.
  if (pos + 2 > line.size()) return -1;
  const int hi = HexDigit(line[pos]);
  const int lo = HexDigit(line[pos + 1]);
  // "3F" gives 3 << 4 | 15 = 63.
  return hi < 0 || lo < 0 ? -1 : hi << 4 | lo;
}

// One record: LL AAAA TT data CC from position 1 of the line.
struct Record {
  quint8 count = 0;
  quint16 address = 0;
  quint8 type = 0;
  // 255 is the largest count a two-digit field can announce.
  char data[255];
  bool checksumOk = false;
};

// False when a field is not hex or the line is too short for the fields its count announces.
bool ParseRecord(const QByteArray& line, Record& r) {
  const int count = HexPair(line, 1);
  const int addrHi = HexPair(line, 3);
  const int addrLo = HexPair(line, 5);
  const int type = HexPair(line, 7);
  if (count < 0 || addrHi < 0 || addrLo < 0 || type < 0) return false;
  r.count = static_cast<quint8>(count);
  r.address = static_cast<quint16>(addrHi << 8 | addrLo);
  r.type = static_cast<quint8>(type);
  // quint8 arithmetic keeps the sum modulo 256 throughout.
  quint8 sum = static_cast<quint8>(count + addrHi + addrLo + type);
  for (int i = 0; i < count; ++i) {
    const int b = HexPair(line, 9 + 2 * i);
    if (b < 0) return false;
    r.data[i] = static_cast<char>(b);
    sum += static_cast<quint8>(b);
  }
  // The checksum follows the data; with a count of 2 it starts at position 13.
  const int check = HexPair(line, 9 + 2 * count);
  if (check < 0) return false;
  // For ":0100000041BE" the sum is 0x01 + 0x41 = 0x42, and 0x42 + 0xBE wraps to 0.
  r.checksumOk = static_cast<quint8>(sum + check) == 0;
  return true;
}

THexReadResult ReadImage(TStreamTextReader& input, TSegmentList& segments) {
  segments.Clear();
  THexReadResult result;
  // Both bases are kept at once and both are added to each data address; setting one leaves the
  // other as it is.
  quint64 segmentBase = 0;
  quint64 linearBase = 0;
  // The address at which the next data record continues the current segment without starting a new
  // one.
  quint64 nextExpected = 0;
  quint64 highestEnd = 0;
  qint64 lineNo = 0;
  QByteArray line;
  Record r;
  while (result.Code == hrNoEndRecord && input.ReadLine(line)) {
    ++lineNo;
    // Updated on every line, so a failure reports the line that caused it.
    result.Line = lineNo;
    // A blank line is not skipped; it fails as hrNoColon.
    if (line.isEmpty() || line[0] != ':') {
      result.Code = hrNoColon;
    } else if (!ParseRecord(line, r)) {
      result.Code = hrBadField;
    } else if (!r.checksumOk) {
      result.Code = hrChecksum;
    } else {
      switch (r.type) {
        case kData: {
          // A linear base of 0x10000 with address 0x0100 places the data at 0x10100.
          const quint64 at = r.address + segmentBase + linearBase;
          const quint64 end = at + r.count;
          // A linear base of 0xFFFF0000 with address 0xFFFF and count 2 ends at 2^32 + 1 and
          // fails.
          if (end > kAddressSpace) {
            result.Code = hrAddressOverflow;
            break;
          }
          // A record without data holds no byte: it starts no segment and ends nothing.
          if (r.count == 0) break;
          // A record that does not continue the one before it starts a new segment, even when it
          // continues an earlier segment, so segments may touch. The cast keeps every address,
          // because a record with data ends by 2^32 and so starts below it.
          if (segments.IsEmpty() || at != nextExpected) segments.AddSegment(static_cast<quint32>(at));
          segments.AddDataToCurrentSegment(r.data, r.count);
          nextExpected = end;
          highestEnd = qMax(highestEnd, end);
          break;
        }
        case kEndOfFile:
          result.Code = hrComplete;
          break;
        case kExtendedSegment:
        case kExtendedLinear: {
          // A base record must have address 0 and exactly two data bytes.
          if (r.address != 0 || r.count != 2) {
            result.Code = hrBadBaseRecord;
            break;
          }
          // The high byte comes first: a segment value of 0x1000 gives base 0x10000, and a linear
          // value of 0x0800 gives 0x08000000.
          const quint64 value = static_cast<quint8>(r.data[0]) << 8 | static_cast<quint8>(r.data[1]);
          if (r.type == kExtendedSegment)
            segmentBase = value << 4;
          else
            linearBase = value << 16;
          break;
        }
        // Only its checksum is checked; its start address is ignored.
        case kStartSegment:
          break;
        // Types 05 and above.
        default:
          result.Code = hrUnknownType;
          break;
      }
    }
  }
  // A failed read keeps the line where it stopped; hrNoEndRecord keeps the last line read, or 0
  // for empty input.
  if (result.Code != hrComplete) return result;
  // The failures that remain concern the whole image, not one line.
  result.Line = 0;
  if (segments.IsEmpty()) {
    result.Code = hrNoData;
    return result;
  }
  // The check runs before the padding, so pad bytes can never be reported as overlaps.
  if (const qint64 twice = segments.FirstOverlap(); twice >= 0) {
    result.Code = hrOverlap;
    result.Address = static_cast<quint64>(twice);
    return result;
  }
  result.Bytes = segments.ByteSize();
  segments.PadToWords();
  // A highest end of 0x101 gives 0x102, while 0x100 stays 0x100.
  result.LastAddress = (highestEnd + 1) & ~quint64(1);
  return result;
}

}  // namespace

THexReadResult ReadIntelHex(TStreamTextReader& input, TSegmentList& segments) {
  const THexReadResult result = ReadImage(input, segments);
  // What was read up to the failure is no image: nothing of it may be programmed or verified.
  if (result.Code != hrComplete) segments.Clear();
  return result;
}

QString HexFailureText(const THexReadResult& result) {
  // Built for every code but used only by the failures of a single line.
  const QString at = QStringLiteral("Line %1: ").arg(result.Line);
  switch (result.Code) {
    case hrNoEndRecord:
      return QStringLiteral("The file ends without its end-of-file record");
    case hrNoColon:
      return at + QStringLiteral("not a record (it does not begin with \":\")");
    case hrUnknownType:
      return at + QStringLiteral("unknown record type");
    case hrChecksum:
      return at + QStringLiteral("checksum error");
    case hrBadField:
      return at + QStringLiteral("malformed record");
    case hrBadBaseRecord:
      return at + QStringLiteral("malformed extended address record");
    case hrNoData:
      return QStringLiteral("The file holds no data");
    case hrOverlap:
      // The address is written in decimal.
      return QStringLiteral("Two records hold address %1").arg(result.Address);
    case hrAddressOverflow:
      return at + QStringLiteral("address beyond 4 GiB");
  }
  // hrComplete, and any code outside the enum, give empty text.
  return {};
}
