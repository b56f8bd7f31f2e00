/*
 * Splits incoming bytes between an application side, which only watches for a framed reset
 * command, and a boot loader side, which buffers them and runs each complete command against the
 * active chip's flash and NVRAM images. BootCommand takes bytes from the front of the buffer and
 * leaves an incomplete command there, so a command split across deliveries still runs once.
 * Replies go through Answer, which drops them when muted and otherwise sends them at once or
 * schedules them for line pacing and pieces. The active chip and the running address persist until
 * the next reset.
 */
#include "tests/sim/SimBootloader.h"

#include <cmath>

#include "device_comm/u_comm.h"

namespace {

constexpr char kCr = 0x0D;
constexpr char kUnknown = '?';
constexpr char kFlash = 'F';
constexpr char kNvram = 'E';

// Reads `n` bytes at `pos`, most significant first; {0x01, 0x02} with n 2 gives 258. Callers check
// that the bytes are there.
quint32 BigEndian(const QByteArray& bytes, int pos, int n) {
  quint32 v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<quint8>(bytes[pos + i]);
  return v;
}

// Writes the low `n` bytes of `value`, most significant first: 0x1234 with n 2 gives {0x12, 0x34},
// and higher bytes that do not fit are dropped.
QByteArray PutBigEndian(quint32 value, int n) {
  QByteArray out(n, '\0');
  for (int i = n - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

}  // namespace

SimBootloader::SimBootloader(QObject* parent) : QObject(parent) {
  wire_.onBytes = [this](const QByteArray& b) { OnBytes(b); };
  clock_.start();
  SetFlash(Main, 32 * 1024);
  SetFlash(Subsys, 8 * 1024);
  for (Chip& chip : chips_) {
    chip.nvram = QByteArray(512, '\0');
    // Each NVRAM byte starts as its index times seven, cut to a byte, so different addresses read
    // differently.
    for (int i = 0; i < chip.nvram.size(); ++i) chip.nvram[i] = static_cast<char>(i * 7);
  }
}

void SimBootloader::SetFlash(Target t, int bytes, char fill) {
  chips_[t].flash = QByteArray(bytes, fill);
}

bool SimBootloader::Silent() const {
  // Counts only the active chip's written flash blocks; with a limit of 2 the second block is
  // still answered and the third is not.
  return silent_ || (silentAfterBlocks_ >= 0 && chips_[active_].blocksWritten >= silentAfterBlocks_);
}

void SimBootloader::OnBytes(const QByteArray& bytes) {
  if (baud_ > 0) {
    const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    // At 10 bits a byte each byte takes 10000 / baud ms: at 9600 baud a 128-byte block keeps the
    // line busy about 133 ms past now or past earlier traffic, whichever ends later.
    lineFreeAtMs_ = std::max(lineFreeAtMs_, now) + static_cast<double>(bytes.size()) * 10000.0 / baud_;
  }
  for (char c : bytes) {
    if (!inBootLoader_) {
      ApplicationByte(c);
      continue;
    }
    input_.append(c);
    // Stops when a command needs more bytes; after "X" the rest of this delivery goes to the
    // application side.
    while (inBootLoader_ && !input_.isEmpty() && BootCommand()) {
    }
  }
}

void SimBootloader::ApplicationByte(char c) {
  if (c == '[') {
    frame_ = "[";
    inFrame_ = true;
    return;
  }
  if (!inFrame_) return;
  frame_.append(c);
  if (c != ']') return;
  inFrame_ = false;
  Target target;
  // Any other complete frame is ignored and the application keeps running.
  if (frame_ == FrameCommand("551B1B0000"))
    target = Main;
  else if (frame_ == FrameCommand("551C1C0000"))
    target = Subsys;
  else
    return;
  const QByteArray body = frame_.mid(1, frame_.size() - 2);
  resets_.append(body);
  active_ = target;
  inBootLoader_ = true;
  // Leftover boot loader input is discarded and addressing starts at 0 after each reset.
  input_.clear();
  address_ = 0;
  emit resetReceived(body);
}

bool SimBootloader::BootCommand() {
  Chip& chip = chips_[active_];
  const char cmd = input_[0];
  // Silence is decided before the command: the block that reaches the limit is still answered.
  muted_ = Silent();
  // The input holds all `n` bytes of the command.
  auto complete = [this](int n) { return input_.size() >= n; };
  switch (cmd) {
    case 'V':
      input_.remove(0, 1);
      if (!silentVersion_) Answer(chip.version);
      return true;
    case 'M': {
      if (!complete(2)) return false;
      const char what = input_[1];
      input_.remove(0, 2);
      const QByteArray words = PutBigEndian(static_cast<quint32>(chip.flash.size() / 2), 4);
      // A 32 KiB flash is 16384 words, sent as 00 00 40 00; the short answer keeps only the first
      // two bytes, 00 00.
      Answer(what != 'x' ? QByteArray(1, kUnknown) : shortSize_ ? words.left(2) : words);
      return true;
    }
    case 'b':
      input_.remove(0, 1);
      Answer(!blockLengthAnswer_.isEmpty() ? blockLengthAnswer_
                                           : "Y" + PutBigEndian(static_cast<quint32>(chip.blockLength), 2));
      return true;
    case 'e': {
      if (!complete(2)) return false;
      const bool confirmed = input_[1] == 'Y';
      input_.remove(0, 2);
      if (confirmed) {
        chip.flash.fill('\xFF');
        ++chip.erases;
      }
      Answer(QByteArray(1, confirmed ? kCr : kUnknown));
      return true;
    }
    case 'Z': {
      if (!complete(2)) return false;
      const int pages = static_cast<quint8>(input_[1]);
      input_.remove(0, 2);
      // The address is in words: at 0x40, 2 pages of 256 bytes clear bytes 128 to 639, clipped to
      // the flash size.
      const qint64 from = qint64(address_) * 2;
      const qint64 to = std::min<qint64>(from + qint64(pages) * chip.pageSize, chip.flash.size());
      for (qint64 i = from; i < to; ++i) chip.flash[i] = '\xFF';
      Answer(QByteArray(1, kCr));
      return true;
    }
    case 'A':
    case 'H': {
      const int n = cmd == 'A' ? 2 : 3;
      if (!complete(1 + n)) return false;
      const quint32 value = BigEndian(input_, 1, n);
      input_.remove(0, 1 + n);
      // The refusal is checked on the byte address, twice the word value; a refused address keeps
      // the old one.
      const bool refused = AddressRefused(quint64(value) * 2);
      if (!refused) address_ = value;
      Answer(QByteArray(1, refused ? kUnknown : kCr));
      return true;
    }
    case 'B': {
      if (!complete(4)) return false;
      const int size = static_cast<int>(BigEndian(input_, 1, 2));
      if (!complete(4 + size)) return false;
      const char memory = input_[3];
      const QByteArray data = input_.mid(4, size);
      input_.remove(0, 4 + size);
      // A muted or NAKed flash block is consumed but neither written nor counted.
      if (memory == kFlash && muted_) return true;
      if (memory == kFlash && nakBlocks_ > 0) {
        --nakBlocks_;
        Answer(QByteArray(1, kUnknown));
        return true;
      }
      const bool written = WriteMemory(memory, data);
      if (written && memory == kFlash) ++chip.blocksWritten;
      Answer(QByteArray(1, written ? kCr : kUnknown));
      return true;
    }
    case 'g': {
      if (!complete(4)) return false;
      const int size = static_cast<int>(BigEndian(input_, 1, 2));
      const char memory = input_[3];
      input_.remove(0, 4);
      // Skipping ReadMemory leaves the address where it was.
      if (memory == kFlash && unansweredReads_ > 0) {
        --unansweredReads_;
        return true;
      }
      Answer(ReadMemory(memory, size));
      return true;
    }
    case 's':
      input_.remove(0, 1);
      // In the order the maker's protocol gives them: the last first.
      Answer(QByteArray() + chip.signature[2] + chip.signature[1] + chip.signature[0]);
      return true;
    case 'X':
      input_.clear();
      ++chip.starts;
      inBootLoader_ = false;
      emit applicationStarted(active_);
      return true;
    default:
      input_.remove(0, 1);
      Answer(QByteArray(1, kUnknown));
      return true;
  }
}

bool SimBootloader::WriteMemory(char memory, const QByteArray& data) {
  Chip& chip = chips_[active_];
  const bool flash = memory == kFlash;
  if (!flash && memory != kNvram) return false;
  QByteArray& target = flash ? chip.flash : chip.nvram;
  const qint64 at = flash ? qint64(address_) * 2 : qint64(address_);
  // A block running past the image end is refused whole, leaving image and address unchanged.
  if (at + data.size() > target.size()) return false;
  // A flash write ANDs: writing 0xA5 over the unerased 0x5A fill leaves 0x00.
  for (qsizetype i = 0; i < data.size(); ++i) {
    // Flash can only clear bits; NVRAM takes the byte.
    target[at + i] = flash ? static_cast<char>(target[at + i] & data[i]) : data[i];
  }
  // Flash moves on in words, so a 128-byte block advances the address by 64.
  address_ += static_cast<quint32>(flash ? data.size() / 2 : data.size());
  return true;
}

QByteArray SimBootloader::ReadMemory(char memory, int size) {
  Chip& chip = chips_[active_];
  const bool flash = memory == kFlash;
  if (!flash && memory != kNvram) return QByteArray(1, kUnknown);
  const QByteArray& source = flash ? chip.flash : chip.nvram;
  const qint64 at = flash ? qint64(address_) * 2 : qint64(address_);
  // Bytes past the image end read as 0xFF, and the address still moves on by the full requested
  // size.
  QByteArray out(size, '\xFF');
  for (int i = 0; i < size && at + i < source.size(); ++i)
    out[i] = flash && at + i == badCell_ ? '\0' : source[at + i];
  address_ += static_cast<quint32>(flash ? size / 2 : size);
  return out;
}

void SimBootloader::Answer(const QByteArray& bytes) {
  // muted_ is set by BootCommand before each command, so this drops every reply of a silent
  // device.
  if (muted_) return;
  if (baud_ <= 0 && pieceSize_ <= 0) {
    wire_.Send(bytes);
    return;
  }
  // Each piece leaves after everything before it, in either direction, has had its time.
  const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
  double at = std::max({lineFreeAtMs_, lastAnswerAtMs_, now});
  // With pieces of 4, a 12 ms gap and no baud, a 10-byte answer leaves in three pieces 0, 12 and
  // 24 ms after the start time.
  const qsizetype step = pieceSize_ > 0 ? pieceSize_ : bytes.size();
  for (qsizetype i = 0; i < bytes.size(); i += step) {
    const QByteArray piece = bytes.mid(i, step);
    if (i > 0) at += pieceGapMs_;
    if (baud_ > 0) at += static_cast<double>(piece.size()) * 10000.0 / baud_;
    wire_.SendDelayed(piece, static_cast<int>(std::ceil(at - now)), 0, 0);
  }
  // The next answer starts no earlier than this one's last piece, so answers keep their order.
  lastAnswerAtMs_ = at;
}
