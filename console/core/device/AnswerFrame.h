#pragma once
// The device's answer frame and its hex data:
//   "<" + operation (2 hex) + item type (2 hex) + index or first result byte (2 hex)
//       + data bytes as hex pairs + XOR of every character before it, "<" included + ">"
// Positions are 1-based character positions, as the frame is described; data start at 8.
// Hex digits of either case are accepted.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

inline constexpr int kAnswerIndexPos = 6;
inline constexpr int kAnswerDataPos = 8;

// Reads `count` hex pairs of `text`, the first at 1-based position `start`, into `buffer`.
// False at the first pair that is not hex (the bytes stored before it stay) and for a count of 0.
// A pair cut short by the end of the text is read as its one remaining digit.
bool HexToBuffer(const QByteArray& text, int start, quint8* buffer, int count);
// The value of the hex pair at 1-based position `pos`, if it parses.
std::optional<int> HexPairAt(const QByteArray& text, int pos);

struct TAnswerHead {
  int Operation;
  int Type;
};
// Checks the frame: "<" first, ">" last, the check digits before ">" equal to the XOR of all
// characters before them, and operation and type parse. Empty when the frame is to be dropped.
std::optional<TAnswerHead> CheckAnswerFrame(const QByteArray& text);
