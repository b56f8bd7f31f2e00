/*
 * Reads the device's hex answer frames. CheckAnswerFrame validates a whole frame and yields
 * operation and type; HexPairAt and HexToBuffer then read the index and data, all at 1-based
 * positions.
 */
#include "console/core/device/AnswerFrame.h"

#include "device_comm/u_comm.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<int> HexPairAt(const QByteArray& text, int pos) {
  // A position equal to the text size yields a one-digit pair: "<0103", position 5, gives 3.
  if (pos < 1 || pos > text.size()) return std::nullopt;
  const QByteArray pair = text.mid(pos - 1, 2);
  int value = 0;
  for (char c : pair) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

bool HexToBuffer(const QByteArray& text, int start, quint8* buffer, int count) {
  if (count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const std::optional<int> v = HexPairAt(text, start + 2 * i);
    if (!v) return false;
    buffer[i] = static_cast<quint8>(*v);
  }
  return true;
}

std::optional<TAnswerHead> CheckAnswerFrame(const QByteArray& text) {
  if (text.size() < 4 || text.front() != '<' || text.back() != '>') return std::nullopt;
  // For a frame of 10 characters checkPos is 8: characters 8 and 9 are the check digits, XORed
  // against the first 7 characters.
  const int checkPos = static_cast<int>(text.size()) - 2;
  const std::optional<int> check = HexPairAt(text, checkPos);
  if (!check || *check != XorChecksum(text.left(checkPos - 1))) return std::nullopt;
  const std::optional<int> op = HexPairAt(text, 2);
  const std::optional<int> type = HexPairAt(text, 4);
  if (!op || !type) return std::nullopt;
  return TAnswerHead{*op, *type};
}
