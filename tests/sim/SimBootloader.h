#pragma once
// A simulated device as its firmware update sees it, speaking the boot loader's byte protocol:
//  - running its application, it ignores everything but the framed reset commands
//    "[551B1B000000]" (the main microcontroller) and "[551C1C000000]" (the sub-system), which
//    restart that microcontroller into its boot loader;
//  - in the boot loader it answers CR "?" (as every unknown command), "V" the version, "Mx" the
//    flash size in words, "b" "Y" + block length, "eY" erase, "Z" n page erase, "A"/"H" address,
//    "B" size "F"/"E" data block write, "g" size "F"/"E" read, "s" signature; "X" starts the
//    application. Flash addresses are in words and move on by half a block; NVRAM addresses are
//    in bytes.
// Each microcontroller has a flash image that behaves as flash does (a write can only clear bits;
// an erase sets every byte to 0xFF) and an NVRAM image.
// Faults for tests: a refused address, NAKed blocks, silence (from the start or after some
// blocks), a chosen block length (0 included) or another answer to "b", no flash size, no
// version, unanswered flash reads, a bad flash cell, answers in pieces. Pacing: answers leave when a
// serial line of a given speed would have carried the bytes before them.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <array>

#include "tests/sim/SimTransport.h"

class SimBootloader : public QObject {
  Q_OBJECT
 public:
  enum Target : int { Main = 0, Subsys = 1 };

  struct Chip {
    QByteArray flash;  // bytes; its size is what "Mx" reports (in words)
    QByteArray nvram;
    QByteArray version = "12";
    QByteArray signature = QByteArray("\x1E\x95\x02", 3);  // as the maker numbers it, 0x1E first
    int blockLength = 128;
    int pageSize = 256;  // bytes one "Z" page erases
    int erases = 0;
    int blocksWritten = 0;
    int starts = 0;  // "X" commands
  };

  explicit SimBootloader(QObject* parent = nullptr);

  SimTransport& Wire() { return wire_; }
  Chip& Of(Target t) { return chips_[t]; }
  // Sets the flash size; the flash holds `fill` (an old application) until it is erased.
  void SetFlash(Target t, int bytes, char fill = '\x5A');

  // Which microcontroller the last reset chose, and whether its boot loader is running.
  Target Active() const { return active_; }
  bool InBootLoader() const { return inBootLoader_; }
  // The reset commands received, in order (their bodies).
  const QList<QByteArray>& Resets() const { return resets_; }

  // ---- faults ----
  // "A"/"H" for this byte address is answered "?" instead of CR.
  void SetRefusedAddress(qint64 byteAddress) { refusedAddress_ = byteAddress; }
  // The next n flash blocks are answered "?" and not written.
  void SetNakBlocks(int n) { nakBlocks_ = n; }
  // Never answers anything.
  void SetSilent(bool on) { silent_ = on; }
  // Falls silent after this many blocks written (-1: never).
  void SetSilentAfterBlocks(int n) { silentAfterBlocks_ = n; }
  // "Mx" gets only two bytes.
  void SetShortSizeAnswer(bool on) { shortSize_ = on; }
  // "V" gets no answer; every other command is answered as usual.
  void SetSilentVersion(bool on) { silentVersion_ = on; }
  // "b" is answered with these bytes instead of "Y" and the block length (empty: the usual answer).
  void SetBlockLengthAnswer(const QByteArray& bytes) { blockLengthAnswer_ = bytes; }
  // The next n flash reads ("g" size "F") get no answer and leave the address where it was.
  void SetUnansweredReads(int n) { unansweredReads_ = n; }
  // This flash byte reads 0x00 whatever was written (a cell that has gone bad).
  void SetBadCell(qint64 byteAddress) { badCell_ = byteAddress; }
  // Answers leave in pieces of `size` bytes, `gapMs` apart (0: whole).
  void SetAnswerPieces(int size, int gapMs) {
    pieceSize_ = size;
    pieceGapMs_ = gapMs;
  }

  // Answers leave when a line of `baud` (8N1, 10 bits a byte) would have delivered the bytes
  // received before them and the answer itself; 0: at once.
  void SetLineBaud(int baud) { baud_ = baud; }

 signals:
  void resetReceived(const QByteArray& body);
  void applicationStarted(int target);

 private:
  void OnBytes(const QByteArray& bytes);
  void ApplicationByte(char c);
  // Handles the command at the front of the input; false when it is not complete yet.
  bool BootCommand();
  void Answer(const QByteArray& bytes);
  bool AddressRefused(quint64 byteAddress) const {
    return refusedAddress_ >= 0 && quint64(refusedAddress_) == byteAddress;
  }
  bool Silent() const;
  QByteArray ReadMemory(char memory, int size);
  bool WriteMemory(char memory, const QByteArray& data);

  SimTransport wire_;
  std::array<Chip, 2> chips_;
  Target active_ = Main;
  bool inBootLoader_ = false;
  QList<QByteArray> resets_;
  QByteArray frame_;  // application side: a command frame being received
  bool inFrame_ = false;
  QByteArray input_;     // boot loader side: bytes not yet taken as a command
  quint32 address_ = 0;  // words for flash, bytes for NVRAM

  qint64 refusedAddress_ = -1;
  int nakBlocks_ = 0;
  bool silent_ = false;
  int silentAfterBlocks_ = -1;
  bool shortSize_ = false;
  bool silentVersion_ = false;
  QByteArray blockLengthAnswer_;
  int unansweredReads_ = 0;
  bool muted_ = false;  // the command being handled gets no answer
  qint64 badCell_ = -1;
  int pieceSize_ = 0;
  int pieceGapMs_ = 0;

  int baud_ = 0;
  QElapsedTimer clock_;
  double lineFreeAtMs_ = 0;  // when the line has carried everything received so far
  double lastAnswerAtMs_ = 0;
};
