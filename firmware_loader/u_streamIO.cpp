/*
 * Reads the stream in chunks of at most 64 KiB and scans each chunk for CR or LF. A line split
 * across chunks is joined, and a CR sets FAfterCr so that the next AtEnd or ReadLine first drops
 * one LF.
 */
#include "firmware_loader/u_streamIO.h"

#include <QIODevice>

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

TStreamTextReader::TStreamTextReader(QIODevice& stream) : FStream(stream) {
  // A sequential device cannot be rewound, so it is read from where it stands.
  if (!FStream.isSequential()) FStream.seek(0);
}

bool TStreamTextReader::Fill() {
  if (FPos < FBuf.size()) return true;
  FBuf = FStream.read(kChunk);
  FPos = 0;
  return !FBuf.isEmpty();
}

void TStreamTextReader::SkipLfAfterCr() {
  if (!FAfterCr) return;
  if (Fill() && FBuf[FPos] == '\n') ++FPos;
  FAfterCr = false;
}

bool TStreamTextReader::AtEnd() {
  SkipLfAfterCr();
  return !Fill();
}

bool TStreamTextReader::ReadLine(QByteArray& line) {
  line.clear();
  SkipLfAfterCr();
  if (!Fill()) return false;
  do {
    const char* begin = FBuf.constData() + FPos;
    const char* end = FBuf.constData() + FBuf.size();
    const char* p = begin;
    while (p < end && *p != '\n' && *p != '\r') ++p;
    line.append(begin, p - begin);
    FPos += p - begin;
    if (p < end) {
      FAfterCr = *p == '\r';
      ++FPos;
      return true;
    }
  } while (Fill());
  return true;
}
