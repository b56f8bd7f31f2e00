/*
 * Turns incoming bytes into framed commands and, after a write command's ready reply, into a fixed
 * number of hex characters forming a data block. Respond checks a command's checksum, then answers
 * reads from the item table or a source, handles passcodes, or arms the block receiver;
 * HandleBlock verifies the block, applies NAK faults, stores the item and answers ACK or NAK.
 * Every outgoing byte passes through Answer, whose counter lets HandleCommand report a command
 * that got no answer.
 */
#include "tests/sim/SimDevice.h"

#include "device_comm/u_comm.h"

namespace {

// Returns -1 when the characters are not hex or lie past the end, so callers can reject or default
// them.
int HexValue(const QByteArray& text, int pos, int digits) {
  bool ok = false;
  const int v = text.mid(pos, digits).toInt(&ok, 16);
  return ok ? v : -1;
}

QByteArray ToHex(const QByteArray& bytes) {
  QByteArray out;
  for (char b : bytes) out += HexByte(static_cast<quint8>(b));
  return out;
}

}  // namespace

SimDevice::SimDevice(QObject* parent) : QObject(parent) {
  wire_.onBytes = [this](const QByteArray& b) { OnBytes(b); };
}

void SimDevice::SetItem(int type, int index, const QByteArray& data) {
  items_.insert(Key(type, index), data);
}

void SimDevice::SetItemSource(int type, std::function<QByteArray()> source) {
  if (source)
    sources_.insert(type, std::move(source));
  else
    sources_.remove(type);
}

QByteArray SimDevice::Item(int type, int index) const {
  return items_.value(Key(type, index));
}

int SimDevice::BlockSize(int type) {
  switch (type) {
    case itAfList:
      return 27;
    case itPsName:
      return 13;
    case itRadioText:
      return 69;
    case itFlags:
      return 38;
    case itPreset:
      return 52;
    default:
      return 0;
  }
}

// Clears the logs only; items, faults, the answer counter and any half-received frame stay.
void SimDevice::ClearLog() {
  commands_.clear();
  blocks_.clear();
  writes_.clear();
  escCount_ = 0;
  wire_.ClearReceived();
}

// The checksum covers the opening "<" as well as the body.
QByteArray SimDevice::AnswerFrame(const QByteArray& body) {
  const QByteArray text = "<" + body;
  return text + HexByte(XorChecksum(text)) + ">";
}

void SimDevice::Answer(const QByteArray& answer) {
  // Only frames starting with "<" are rewritten; CR, ACK and NAK pass through as they are.
  const QByteArray bytes = rewrite_ && answer.startsWith('<') ? rewrite_(answer) : answer;
  if (bytes.isEmpty()) return;
  // An answer rewritten to nothing is not counted, so the command is reported unanswered.
  ++answersSent_;
  wire_.SendDelayed(bytes, delayMs_, pieceSize_, 15);
}

void SimDevice::OnBytes(const QByteArray& bytes) {
  for (char c : bytes) {
    if (c == 0x1B) {  // resynchronisation: forget any half-received command or block
      ++escCount_;
      inFrame_ = false;
      frame_.clear();
      blockChars_ = 0;
      blockHex_.clear();
      continue;
    }
    // While a block is pending, every byte, "[" included, is taken as block text until the
    // expected count is reached.
    if (blockChars_ > 0) {
      blockHex_ += c;
      if (--blockChars_ == 0) HandleBlock(blockHex_);
      continue;
    }
    if (c == '[') {
      inFrame_ = true;
      frame_ = "[";
      continue;
    }
    if (!inFrame_) continue;
    frame_ += c;
    if (c == ']') {
      inFrame_ = false;
      HandleCommand(frame_);
      frame_.clear();
    }
  }
}

void SimDevice::HandleCommand(const QByteArray& frame) {
  commands_.append(frame);
  emit commandReceived(frame);
  // The dropped command is still logged and signalled but gets no answer.
  if (closeOnNext_) {
    closeOnNext_ = false;
    wire_.Disconnect();
    return;
  }
  const int answersBefore = answersSent_;
  Respond(frame);
  if (answersSent_ == answersBefore) emit commandUnanswered(frame);
}

void SimDevice::Respond(const QByteArray& frame) {
  // A frame is "[" + body + two hex check digits + "]", so the body drops one byte in front and
  // three behind.
  const QByteArray body = frame.mid(1, frame.size() - 4);
  if (body.size() < 4 || HexValue(frame, frame.size() - 3, 2) != XorChecksum(body)) return;
  const int op = HexValue(body, 0, 2);
  const int type = HexValue(body, 2, 2);
  if (silent_) return;

  if (op == opRead) {
    if (requireLogIn_ && !loggedIn_) return;
    int index = 0;
    QByteArray data;
    if (type == itSetup || type == itBlock12) {
      const int offset = HexValue(body, 4, 4);
      const int size = HexValue(body, 8, 4);
      data = Item(type, 0).mid(offset, size);
    } else {
      index = body.size() >= 6 ? HexValue(body, 4, 2) : 0;
      if (index < 0) index = 0;
      if (type == itMeters) index = 0;  // the meter poll carries "FFFFFFFF", not an index
      if (unanswered_.contains(Key(type, index))) return;
      // A source takes precedence over the table but not over an item set unanswered.
      if (const auto source = sources_.constFind(type); source != sources_.constEnd()) {
        data = (*source)();
      } else {
        if (!HasItem(type, index)) return;
        data = Item(type, index);
      }
    }
    Answer(AnswerFrame("01" + HexByte(type) + HexByte(index) + ToHex(data)));
    return;
  }
  if (op != opWrite) return;

  if (type == itPassCode) {
    const int sub = HexValue(body, 4, 2);
    const int code = HexValue(body, 6, 4);
    quint8 result = 0;
    if (sub == 0) {
      loggedIn_ = code == passCode_;
      result = loggedIn_ ? 0 : 1;
    }
    if (sub == 1) {
      // A new passcode is taken only after a log-in with the old one.
      if (loggedIn_)
        passCode_ = code;
      else
        result = 1;
    }
    // The log-in or passcode change above takes effect even when the answer is withheld; -1 is
    // never counted down.
    if (passCodeAnswersLeft_ == 0) return;
    if (passCodeAnswersLeft_ > 0) --passCodeAnswersLeft_;
    Answer(AnswerFrame("02F0" + HexByte(result) + "00"));
    return;
  }
  int size = BlockSize(type);
  blockType_ = type;
  blockIndex_ = HexValue(body, 4, 2);
  blockOffset_ = 0;
  if (type == itSetup) {
    blockOffset_ = HexValue(body, 4, 4);
    size = HexValue(body, 8, 4);
    blockIndex_ = 0;
  }
  // A preset store ("02 09 nn" with bit 7 of nn set) has no block and no answer.
  if (type == itPreset && blockIndex_ >= 0x80) {
    // For example nn 0x83 copies slot 0 into slot 13.
    StorePreset(blockIndex_ & 0x7F);
    return;
  }
  if (size <= 0) return;
  if (readyReply_.isEmpty()) return;
  // A PS name block of 13 bytes, check byte included, is awaited as 26 hex characters.
  blockChars_ = size * 2;
  blockHex_.clear();
  blockCommand_ = frame;
  Answer(readyReply_);
}

void SimDevice::StorePreset(int destination) {
  // Only destinations 1 to 8 are stored, and only when slot 0 holds a preset; the copy's third
  // byte is set to its slot number.
  if (destination < 1 || destination > 8 || !HasItem(itPreset, 0)) return;
  const int slot = 10 + destination;
  QByteArray preset = Item(itPreset, 0);
  preset[2] = static_cast<char>(slot);
  SetItem(itPreset, slot, preset);
}

void SimDevice::HandleBlock(const QByteArray& hex) {
  const QByteArray block = QByteArray::fromHex(hex);
  blocks_.append(block);
  // fromHex skips non-hex characters, so a shorter decode marks the block bad, as does a wrong
  // final check byte.
  const bool good = block.size() * 2 == hex.size() && !block.isEmpty() &&
                    static_cast<quint8>(block.back()) == BlockChecksum(block);
  const auto chosen = nakItems_.find(Key(blockType_, blockIndex_));
  const bool nakChosen = chosen != nakItems_.end() && *chosen != 0;
  if (nakCount_ > 0 || nakChosen || !good) {
    if (nakCount_ > 0) --nakCount_;
    // A NAK uses up one of each counter that caused it; a chosen item set to -1 is never counted
    // down and NAKs every time.
    if (nakChosen && *chosen > 0) --*chosen;
    writes_.append({blockCommand_, block, false});
    Answer(QByteArray(1, 0x15));
    return;
  }
  writes_.append({blockCommand_, block, true});
  if (blockType_ == itSetup) {
    QByteArray setup = Item(itSetup, 0);
    const QByteArray data = block.left(block.size() - 1);
    // The setup record grows with zero bytes as needed: 100 bytes, offset 96 and 8 data bytes give
    // 104.
    if (setup.size() < blockOffset_ + data.size()) setup.resize(blockOffset_ + data.size(), '\0');
    setup.replace(blockOffset_, data.size(), data);
    SetItem(itSetup, 0, setup);
  } else {
    // The device keeps the item as written, without its check byte for the preset slot.
    SetItem(blockType_, blockIndex_, blockType_ == itPreset ? block.left(51) : block);
  }
  Answer(QByteArray(1, 0x06));
}
