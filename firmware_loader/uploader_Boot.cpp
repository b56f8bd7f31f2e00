// ClUploader: the steps of the conversation with the boot loader.
#include <QScopedValueRollback>

#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/u_comm.h"
#include "firmware_loader/uploader.h"
#include "platform/MessageLoop.h"
#include "platform/TickSource.h"

namespace {

constexpr char kCr = 0x0D;
// The boot loader's prompt: its answer to CR, and the sign, during TryAbort and block recovery,
// that it is back at the start of a command.
constexpr char kListening = '?';
constexpr char kWake[] = "^";
// The "@" of the wake pair, written as a single byte after kWake.
constexpr char kResync = 0x40;
// GetSignature takes an answer as a signature only when its third byte is this.
constexpr char kSignatureMaker = 0x1E;
// addr16 and addr24 carry the flash address in words; above this byte address "H" is needed.
constexpr quint64 kAddr16Limit = 65536;

// A pause during which the window does not respond.
void BlockingPause(quint32 ms) {
  // Unlike DelayWithMessages, no events are handled, so bytes arriving meanwhile wait until the
  // next Flush, Purge or read.
  ticks::Sleep(ms);
}

}  // namespace

// ---- the connection ---------------------------------------------------------------------------

void ClUploader::Flush() {
  msgloop::ProcessMessages();
  // The text is read only to be dropped.
  MyComm->ReadText();
}

void ClUploader::Purge() {
  msgloop::ProcessMessages();
  MyComm->PurgeReadWrite();
}

bool ClUploader::Send(const QByteArray& bytes) {
  // A partial write counts as failure.
  return MyComm->WriteBuf(bytes.constData(), static_cast<int>(bytes.size())) == bytes.size();
}

QByteArray ClUploader::PutBigEndian(quint64 value, int n) {
  QByteArray out(n, '\0');
  // Fills from the last byte backwards, so the result is n bytes, most significant first, and bits
  // above n bytes are not sent. E.g. 0x012345 with n = 2 gives 23 45.
  for (int i = n - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

void ClUploader::StartCountdown() {
  // The whole seconds before the start are not counted; the one under way is.
  secondMark_ += (ticks::GetTickCount() - secondMark_) / 1000 * 1000;
  TimeOut = kWaitSeconds;
}

int ClUploader::SecondsLeft() {
  // Whole seconds since the mark; the mark moves on by them, so the rest of a second carries to
  // the next call. E.g. TimeOut 5 and 2300 ms since the mark leave 3, with the mark moved by 2000.
  const quint32 seconds = (ticks::GetTickCount() - secondMark_) / 1000;
  secondMark_ += seconds * 1000;
  // A gap longer than kWaitSeconds is capped before the subtraction, and the counter stops at 0.
  TimeOut = qMax(0, TimeOut - static_cast<int>(qMin(seconds, static_cast<quint32>(kWaitSeconds))));
  return TimeOut;
}

bool ClUploader::AwaitOnCountdown(const std::function<bool()>& got) {
  bool done = false;
  // Bounded by the counter; the pump's own bound only backs it.
  msgloop::PumpFor((kWaitSeconds + 1) * 1000, [&] {
    // Latched, so once the answer has been seen got() is not asked again and reads no further
    // bytes.
    done = done || got();
    return done || SecondsLeft() <= 0 || MyComm->TransferConnectionLost();
  });
  return done;
}

bool ClUploader::WaitForByte(char& c, bool skipZero) {
  StartCountdown();
  return AwaitOnCountdown([&] {
    // Takes the delivered bytes one at a time. With skipZero, zero bytes are consumed and passed
    // over, and the first other byte ends the wait.
    while (MyComm->ReadChar(c))
      if (!(skipZero && c == 0)) return true;
    return false;
  });
}

QByteArray ClUploader::WaitForBytes(int count) {
  StartCountdown();
  // The bytes are taken as they are delivered, so that everything counted is also returned.
  QByteArray got = MyComm->ReadText();
  // More than `count` bytes may come back: GetVersion takes only the last two, while GetMaxSize
  // and GetBlockLength take the first ones.
  if (got.size() < count)
    AwaitOnCountdown([&] {
      got += MyComm->ReadText();
      return got.size() >= count;
    });
  return got;
}

bool ClUploader::AnsweredCr(bool skipZero) {
  char c;
  // A timeout and any byte other than CR both give false; the byte is consumed either way.
  return WaitForByte(c, skipZero) && c == kCr;
}

bool ClUploader::ReceiveBytes(int count, QByteArray& into) {
  into.clear();
  char c;
  // Each byte starts a fresh countdown, so `count` bytes may take up to count times five seconds.
  // A missing byte ends the read with the bytes so far in `into`.
  for (int i = 0; i < count; ++i) {
    if (!WaitForByte(c)) return false;
    into.append(c);
  }
  return true;
}

bool ClUploader::PollIpConnected() {
  IP_conn = MyComm->Connected();
  return IP_conn;
}

// ---- entering the boot loader -----------------------------------------------------------------

bool ClUploader::DoReset() {
  return MyComm->WriteText(FrameCommand(FResetString));
}

bool ClUploader::EnterProg() {
  // Nothing answers what cannot be written: such a step ends the try at once.
  if (status == 0) {
    if (!MyComm->WriteText(kWake)) return false;
    DelayWithMessages(200);
    if (!MyComm->WriteChar(kResync)) return false;
    DelayWithMessages(200);
    if (!DoReset()) return false;
    DelayWithMessages(500);
    if (!MyComm->WriteText(kWake)) return false;
    DelayWithMessages(200);
    if (!MyComm->WriteChar(kResync)) return false;
    // Reached only when every byte went; a failed write leaves status 0, so the next call wakes
    // again.
    status = 1;
    return false;
  }
  if (status != 1) {
    status = 0;
    return false;
  }
  status = 0;
  // Drops the answers to the wake bytes and the reset before the carriage returns go out.
  Flush();
  DelayWithMessages(500);
  if (!MyComm->WriteChar(kCr)) return false;
  DelayWithMessages(500);
  if (!MyComm->WriteChar(kCr)) return false;
  char c;
  // Waits up to 500 ms; a missing or different first byte sends the target through TryAbort.
  if (MyComm->ReadCharWait(c, 500) && c == kListening) {
    // The other carriage return (and the wake bytes) may be answered after this one: those
    // answers are let in and dropped, or the next question takes a "?" for its answer.
    DelayWithMessages(500);
    Flush();
    return true;
  }
  // Its result is not used: this try fails either way, and the next call starts with the wake.
  TryAbort();
  return false;
}

bool ClUploader::TryAbort() {
  Report(QStringLiteral("Try aborting"));
  MyComm->PurgeRead();
  Progress(0);
  bool answered = false;
  // Up to 513 rounds of wake and resync bytes, at least 4 ms apart, ending at the first "?" among
  // what came back; progress runs from 0 to 100 over the rounds.
  for (int round = 0; round <= 512 && !answered; ++round) {
    // Nothing answers what cannot be written (the connection lost, or a port that takes no bytes).
    if (!MyComm->WriteText(kWake)) break;
    DelayWithMessages(2);
    if (!MyComm->WriteChar(kResync)) break;
    DelayWithMessages(2);
    answered = MyComm->ReadText().contains(kListening);
    if (!answered) {
      // Wake bytes still queued are dropped so that they do not pile up in the output.
      MyComm->PurgeWrite();
      Progress(round * 100 / 512);
    }
  }
  Progress(0);
  return answered;
}

QString ClUploader::GetVersion() {
  // Stays -1 when the answer does not parse as hex.
  FCurrVersion = -1;
  Report(QStringLiteral("Reading uploader version"));
  Flush();
  if (!Send("V")) return {};
  BlockingPause(500);
  const QByteArray got = WaitForBytes(2);
  // The last two bytes received, so stray bytes before the answer are skipped; fewer than two give
  // a shorter or empty string, and empty counts as no answer. E.g. "1A" sets FCurrVersion to 26,
  // while a non-hex pair is still returned as text.
  const QString version = QString::fromLatin1(got.right(2));
  bool ok = false;
  const int value = version.toInt(&ok, 16);
  FCurrVersion = ok ? value : -1;
  return version;
}

// ---- sizes ------------------------------------------------------------------------------------

bool ClUploader::GetMaxSize(quint64& size) {
  Report(QStringLiteral("Reading Max size"));
  Flush();
  BlockingPause(100);
  // The second flush drops what came in during the pause, which handled no events.
  Flush();
  if (!Send("Mx")) return false;
  BlockingPause(50);
  const QByteArray got = WaitForBytes(4);
  if (got.size() < 4) return false;
  quint64 words = 0;
  // A big-endian word count from the first four bytes; e.g. 00 01 00 00 is 65536 words, or 131072
  // bytes.
  for (int i = 0; i < 4; ++i) words = words << 8 | static_cast<quint8>(got[i]);
  size = words * 2;
  Report(QStringLiteral("Max Flash size is %1 bytes").arg(size));
  return true;
}

int ClUploader::GetBlockLength() {
  Report(QStringLiteral("Reading block length"));
  Flush();
  BlockingPause(500);
  Flush();
  if (!Send("b")) return -1;
  BlockingPause(50);
  const QByteArray got = WaitForBytes(3);
  // The answer is "Y" followed by a big-endian 16-bit length, taken from the first three bytes;
  // e.g. "Y" 01 00 gives 256.
  if (got.size() < 3 || got[0] != 'Y') return -1;
  const int length = static_cast<quint8>(got[1]) << 8 | static_cast<quint8>(got[2]);
  Report(QStringLiteral("Transfer block length is %1 bytes").arg(length));
  return length;
}

int ClUploader::UsableBlockLength(int reported) {
  // Blocks carry whole 16-bit words: the boot loader moves its word address on by half the
  // block. A length of 0 would never move on at all.
  const int even = reported & ~1;
  if (reported >= 0 && even == 0) {
    Report(QStringLiteral("A block length of %1 bytes cannot carry data").arg(reported));
    return -1;
  }
  return reported < 0 ? -1 : even;
}

// ---- erasing and addressing -------------------------------------------------------------------

int ClUploader::Erase() {
  Report(QStringLiteral("Erasing"));
  // Whatever came before is dropped now: the answer to the erase must not be.
  Flush();
  if (Send("eY")) {
    BlockingPause(50);
    if (AnsweredCr()) {
      Report(QStringLiteral("Chip erased"));
      return 1;
    }
  }
  Report(QStringLiteral("Error erasing chip"));
  // ProgramPass treats any value but 1 as failure.
  return 255;
}

int ClUploader::ErasePage(quint32 start, int pageCount) {
  if (!SetAddress(start)) return 0;
  Report(QStringLiteral("Erasing %1 pages starting from %2").arg(pageCount).arg(start));
  // The page count goes as a single byte. Unlike Erase, a failure returns 0.
  if (Send(QByteArray("Z") + static_cast<char>(pageCount)) && AnsweredCr()) {
    Report(QStringLiteral("Done"));
    return 1;
  }
  Report(QStringLiteral("Error "));
  return 0;
}

bool ClUploader::SendAddress16(quint16 value, quint64 shown) {
  // Dropped, then a half-second pause without events, then dropped again, so nothing received
  // before or during the pause is taken for the CR.
  Purge();
  BlockingPause(500);
  Purge();
  if (Send("A" + PutBigEndian(value, 2))) {
    BlockingPause(50);
    if (AnsweredCr()) {
      Report(QStringLiteral("Start address set at %1").arg(shown));
      return true;
    }
  }
  Report(QStringLiteral("Error setting address at %1").arg(shown));
  return false;
}

bool ClUploader::SetAddress(quint64 byteAddress) {
  // Byte addresses up to 65536 go as a 16-bit word address (65536 becomes 32768); e.g. 0x1000 goes
  // out as 08 00.
  if (byteAddress > kAddr16Limit) return SetAddress24(byteAddress);
  return SendAddress16(static_cast<quint16>(byteAddress >> 1), byteAddress);
}

bool ClUploader::SetAddress24(quint64 byteAddress) {
  bool accepted = false;
  // An address that does not fit is refused rather than sent cut to 24 bits.
  if (byteAddress < kAddressableBytes) {
    Purge();
    // E.g. byte address 0x20000 goes out as word 0x010000: 01 00 00. Unlike SendAddress16, there
    // is no pause before this send.
    accepted = Send("H" + PutBigEndian(byteAddress >> 1, 3)) && AnsweredCr();
  }
  if (accepted) {
    Report(QStringLiteral("Start address-24b set at %1").arg(byteAddress));
    return true;
  }
  Report(QStringLiteral("Error setting address-24b at %1").arg(byteAddress));
  return false;
}

// ---- programming ------------------------------------------------------------------------------

bool ClUploader::BlockTransfer(int blockLength) {
  FPgmStatus = TPgmStatus::PROGRAMMING;
  // Every abort path ends here: status IDLING, progress 0, a report line, and false.
  auto aborted = [this] {
    FPgmStatus = TPgmStatus::IDLING;
    Progress(0);
    Report(QStringLiteral("Aborted"));
    return false;
  };
  bool whole = true;
  for (int i = 0; i < SegmentList.Count(); ++i) {
    const TSegment& s = SegmentList[i];
    const QString t = QStringLiteral("%1 address:%2 length:%3").arg(i).arg(s.Address).arg(s.Len());
    // A skipped segment does not stop the rest; with FMaxSize 0 no segment is checked.
    if (FMaxSize != 0 && s.End() > FMaxSize) {
      Report(QStringLiteral("Segment ") + t + QStringLiteral(" exceeds flash size"));
      Report(QStringLiteral("Segment %1 skipped").arg(i));
      whole = false;
      continue;
    }
    if (!SetAddress(s.Address)) {
      Report(QStringLiteral("Segment %1 skipped").arg(i));
      whole = false;
      continue;
    }
    Report(QStringLiteral("Programming segment:") + t);
    quint64 a = s.Address;
    const quint64 end = s.End();
    // A non-positive length gives chunk 0, which aborts at the first block.
    quint64 chunk = static_cast<quint64>(qMax(blockLength, 0));
    int retries = kRetries;
    while (a < end) {
      if (RqAbort || chunk == 0) return aborted();
      // The last block is cut to what is left: 1000 bytes with 256-byte blocks go as 256, 256,
      // 256, 232.
      chunk = qMin(chunk, end - a);
      Purge();
      const bool sent =
          Send("B" + PutBigEndian(chunk, 2) + "F" +
               s.DataBuf.mid(static_cast<qsizetype>(a - s.Address), static_cast<qsizetype>(chunk)));
      // Zero bytes before the CR are passed over.
      if (sent && AnsweredCr(true)) {
        // Measured against the segment's end address, not its length: a segment from 0x8000 to
        // 0x10000 shows 75 at a = 0xC000.
        Progress(static_cast<int>(a * 100 / end));
        a += chunk;
        continue;
      }
      Purge();
      // A block that cannot be written is not tried again.
      if (!sent || retries == 0 || MyComm->TransferConnectionLost()) return aborted();
      // Fills up the block the boot loader may still be reading, until it is back at the start
      // of a command; then the block goes again from `a`.
      Flush();
      char c;
      // Sends at most chunk + 1 bytes of 0xFF, stopping at the first "?" read.
      for (quint64 n = 0; n <= chunk; ++n) {
        if (!MyComm->WriteChar('\xFF')) return aborted();
        if (MyComm->ReadChar(c) && c == kListening) break;
      }
      // The address goes back to `a`, so the resent block lands where the failed one should have.
      if (!SetAddress(a)) return aborted();
      --retries;
      // The retries are counted per segment, not per block.
      Report(QStringLiteral("Timeout... retry %1 of %2").arg(kRetries - retries).arg(kRetries));
    }
  }
  FPgmStatus = TPgmStatus::IDLING;
  if (!whole) Report(QStringLiteral("Not every segment was programmed"));
  return whole;
}

void ClUploader::ExecuteFW() {
  // Only when no programming or reading is marked; nothing is awaited, as the protocol expects no
  // answer to "X".
  if (FPgmStatus != TPgmStatus::IDLING) return;
  Report(QStringLiteral("Executing firmware"));
  Send("X");
}

// ---- reading back -----------------------------------------------------------------------------

int ClUploader::VerifySegment(const TSegment& segment, int firstChunk) {
  FPgmStatus = TPgmStatus::READING;
  Report(QStringLiteral("Verifying started"));
  const quint64 fullChunk = static_cast<quint64>(qMax(firstChunk, 0));
  quint64 chunk = fullChunk;
  quint64 a = segment.Address;
  const quint64 end = segment.End();
  int retries = kRetries;
  auto fail = [this] {
    FPgmStatus = TPgmStatus::IDLING;
    return -1;
  };
  while (a < end) {
    // A non-positive first chunk gives 0 and fails at once.
    if (RqAbort || chunk == 0) return fail();
    // Never past the block length nor the segment's end.
    const quint64 n = qMin(chunk, end - a);
    Flush();
    if (!Send("g" + PutBigEndian(n, 2) + "F")) return fail();
    BlockingPause(100);
    if (!ReceiveBytes(static_cast<int>(n), InBuf)) {
      // Before the next try, the address is put back where the failed read began.
      if (retries == 0 || !SetAddress(a)) return fail();
      --retries;
      Report(QStringLiteral("Timeout... retry %1 of %2").arg(kRetries - retries).arg(kRetries));
      // Halved to a whole number of words.
      if (chunk > 8) chunk = (chunk / 2) & ~quint64(1);
      continue;
    }
    const qsizetype offset = static_cast<qsizetype>(a - segment.Address);
    for (quint64 k = 0; k < n; ++k) {
      if (InBuf[static_cast<qsizetype>(k)] != segment.DataBuf[offset + static_cast<qsizetype>(k)]) {
        Report(QStringLiteral("Error found at address %1. Aborting").arg(a + k));
        return fail();
      }
    }
    a += n;
    const quint64 done = a - segment.Address;
    // Rounded to the nearest percent of the segment: 300 of 1000 bytes gives (30000 + 500) / 1000
    // = 30.
    Progress(static_cast<int>((done * 100 + segment.Len() / 2) / segment.Len()));
    msgloop::ProcessMessages();
    // After each good read the chunk grows back, 64 → 128 → 256, never above the full length.
    if (chunk < fullChunk) chunk = qMin(chunk * 2, fullChunk);
  }
  FPgmStatus = TPgmStatus::IDLING;
  return 1;
}

bool ClUploader::VerifyAll() {
  // The block length is asked for again and used as the read-back chunk.
  const int chunk = UsableBlockLength(GetBlockLength());
  if (chunk < 0) {
    Report(QStringLiteral("No Answer"));
    Progress(0);
    return false;
  }
  for (int i = 0; i < SegmentList.Count(); ++i) {
    // Each segment's read-back starts at its own address.
    if (!SetAddress(SegmentList[i].Address) || VerifySegment(SegmentList[i], chunk) != 1) {
      Progress(0);
      return false;
    }
  }
  Progress(0);
  return true;
}

QString ClUploader::GetSignature() {
  if (!MyComm) return {};
  const QScopedValueRollback conversing(conversing_, true);
  const TTransferScope conversation(*MyComm, kConversation);
  FPgmStatus = TPgmStatus::READING;
  StartCountdown();  // once, for all tries
  QString result;
  Report(QStringLiteral("Getting signature"));
  for (int attempt = 0; attempt < kRetries && result.isEmpty() && !MyComm->TransferConnectionLost();
       ++attempt) {
    Purge();
    if (!Send("s")) break;
    QByteArray got = MyComm->ReadText();
    // Once the shared counter has run out, AwaitOnCountdown returns at once, and later tries take
    // only what ReadText already holds.
    if (got.size() < 3)
      AwaitOnCountdown([&] {
        got += MyComm->ReadText();
        return got.size() >= 3;
      });
    // Shown third byte first: 0x34 0x12 0x1E gives "1E1234".
    if (got.size() >= 3 && got[2] == kSignatureMaker) {
      result = QString::asprintf("%2.2X%2.2X%2.2X", static_cast<quint8>(got[2]), static_cast<quint8>(got[1]),
                                 static_cast<quint8>(got[0]));
      Report(QStringLiteral("MCU Signature:") + result);
    }
  }
  FPgmStatus = TPgmStatus::IDLING;
  return result;
}

bool ClUploader::EEread(quint16 address, quint16 size, QByteArray& destination) {
  if (!MyComm) return false;
  const QScopedValueRollback conversing(conversing_, true);
  const TTransferScope conversation(*MyComm, kConversation);
  Purge();
  // The address goes unhalved, without the pauses that SendAddress16 makes.
  if (!Send("A" + PutBigEndian(address, 2)) || !AnsweredCr()) {
    Report(QStringLiteral("Error: Cannot set address"));
    FPgmStatus = TPgmStatus::IDLING;
    return false;
  }
  FPgmStatus = TPgmStatus::READING;
  Report(QStringLiteral("Reading NVRAM"));
  int retries = kRetries;
  quint64 p = address;
  // A size of 0 skips the loop, and `destination` ends up empty.
  const quint64 end = quint64(address) + size;
  while (p < end) {
    if (RqAbort) {
      FPgmStatus = TPgmStatus::IDLING;
      return false;
    }
    Purge();
    // Each request asks for all `size` bytes, so one good read ends the loop.
    if (!Send("g" + PutBigEndian(size, 2) + "E")) {
      FPgmStatus = TPgmStatus::IDLING;
      return false;
    }
    BlockingPause(100);
    if (!ReceiveBytes(size, InBuf)) {
      Flush();
      // NVRAM is addressed by bytes: the address goes out as it is.
      if (retries == 0 || !SendAddress16(static_cast<quint16>(p), p)) {
        FPgmStatus = TPgmStatus::IDLING;
        return false;
      }
      --retries;
      Report(QStringLiteral("Timeout... retry %1 of %2").arg(kRetries - retries).arg(kRetries));
      continue;
    }
    p += size;
    // A full read gives (size * 100 + size / 2) / size = 100.
    Progress(static_cast<int>(((p - address) * 100 + size / 2) / size));
    msgloop::ProcessMessages();
  }
  destination = InBuf.left(size);
  FPgmStatus = TPgmStatus::IDLING;
  return true;
}
