#pragma once
// The Intel HEX reader: record types 00 (data), 01 (end of file), 02 (extended segment address),
// 03 (start segment address, not used) and 04 (extended linear address).
//
// Record line:  ":" LL AAAA TT (LL data bytes) CC   -- all hex, either case; AAAA high byte first.
// The 8-bit sum of every byte from LL to CC is 0. Both bases are added to every data address.
//
// A data record without data holds no byte: it adds nothing to the image, not even a segment.
//
// Only a complete image reads as complete: an end-of-file record, data, no malformed extended
// address record, no byte held twice and no address beyond 32 bits. A complete image is padded
// to whole 16-bit words (TSegmentList::PadToWords).
#include <QString>
#include <QtGlobal>

class TSegmentList;
class TStreamTextReader;

enum THexResult : int {
  hrComplete = 1,          // end-of-file record read; the image is complete
  hrNoEndRecord = 0,       // the input ended without an end-of-file record
  hrNoColon = -1,          // a line that does not begin with ":"
  hrUnknownType = -2,      // a record of type 05 or above
  hrChecksum = -3,         // a checksum mismatch
  hrBadField = -4,         // a field that is not hex, or a line too short for its fields
  hrBadBaseRecord = -5,    // a type 02 or 04 record with an address field or count out of form
  hrNoData = -6,           // an end-of-file record but no data
  hrOverlap = -7,          // two records hold the same address
  hrAddressOverflow = -8,  // a data address beyond 32 bits
};

struct THexReadResult {
  int Code = hrNoEndRecord;
  // Complete: the highest end address, rounded up to even.
  quint64 LastAddress = 0;
  // The line where reading stopped (from 1); 0 when the failure is of the whole text.
  qint64 Line = 0;
  // hrOverlap: the lowest address held twice.
  quint64 Address = 0;
  // Complete: the data bytes the text holds (before the padding to words).
  quint64 Bytes = 0;
};

// Clears `segments`, then reads records from `input` until the end of the input or the first line
// that settles the result. Only a complete image stays in `segments`; after any other result it is
// empty.
THexReadResult ReadIntelHex(TStreamTextReader& input, TSegmentList& segments);

// Why a read did not give a complete image, for the operator.
QString HexFailureText(const THexReadResult& result);
