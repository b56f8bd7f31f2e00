#pragma once
// Text lines over a byte stream: the HEX reader takes its lines through this whether the text is
// a file on disk or a container item held in memory, so both are read alike. A line ends at
// CR LF, LF or CR; the break is not part of the line.
#include <QByteArray>

class QIODevice;

class TStreamTextReader {
 public:
  // Reads `stream`, which must be open for reading, from its start.
  explicit TStreamTextReader(QIODevice& stream);

  bool AtEnd();
  // The next line; false at the end of the stream.
  bool ReadLine(QByteArray& line);

 private:
  // At least one unread byte in the buffer; false at the end of the stream.
  bool Fill();
  void SkipLfAfterCr();

  QIODevice& FStream;
  QByteArray FBuf;
  qsizetype FPos = 0;
  bool FAfterCr = false;  // the last line ended with CR: a LF right after belongs to it
};
