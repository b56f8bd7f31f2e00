/*
 * Waits that keep handling messages until a flag is true or a time runs out, plus small helpers:
 * trimming of text and bytes, the program version as four numbers, a colour shade, and conversions
 * between IPv4 masks, prefixes and text. The waits hold no state of their own: each hands a stop
 * test to msgloop::PumpFor, which keeps pumping until the test says true or the time is up.
 */
#include "device_comm/T_Utils.h"

#include <QCoreApplication>
#include <QStringList>

#include "platform/MessageLoop.h"
#include "platform/TickSource.h"

void WaitWithMessages(quint32 ms, const bool& flag) {
  msgloop::PumpFor(ms, [&flag] { return flag; });
}

void WaitWithCallback(quint32 ms, const bool& flag, const std::function<void()>& callback) {
  if (callback) callback();
  // The callback runs once before pumping, then from the stop test only while the flag is still
  // false, so no call follows the pass that set the flag.
  msgloop::PumpFor(ms, [&flag, &callback] {
    if (flag) return true;
    if (callback) callback();
    return flag;
  });
}

void DelayWithMessages(qint32 ms) {
  // A negative pause is clamped to 0 rather than converted to a huge unsigned wait; the test never
  // says true, so only the time ends it.
  msgloop::PumpFor(ms > 0 ? static_cast<quint32>(ms) : 0u, [] { return false; });
}

namespace {

template <typename Text, typename IsBlank>
Text TrimEnds(const Text& text, IsBlank blank) {
  // Example: "  ab\n" gives begin 2 and end 4, so mid(2, 2) is "ab"; text that is all blank meets
  // at begin == end and gives an empty result.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

QString TrimControls(const QString& text) {
  return TrimEnds(text, [](QChar c) { return c.unicode() <= u' '; });
}

QByteArray TrimControls(const QByteArray& text) {
  return TrimEnds(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void GetExeVersion(quint16& major, quint16& minor, quint16& release, quint16& build) {
  quint16* parts[] = {&major, &minor, &release, &build};
  const QStringList fields = QCoreApplication::applicationVersion().split('.');
  // Missing fields become 0, and so does a field toUShort cannot read; for "2.5" the result is 2,
  // 5, 0, 0.
  for (int i = 0; i < 4; ++i) *parts[i] = i < fields.size() ? fields[i].toUShort() : 0;
}

quint32 ChangeColorBrightness(quint32 colour, int percent) {
  // Example: 20 percent gives a delta of 51, added to each of the three low bytes and clamped to
  // 0..255; the top byte is not kept.
  const int delta = percent * 255 / 100;
  auto shade = [delta](quint32 c) {
    return static_cast<quint32>(qBound(0, static_cast<int>(c & 0xFF) + delta, 255));
  };
  return shade(colour) | shade(colour >> 8) << 8 | shade(colour >> 16) << 16;
}

void PutLongBE(quint32 value, unsigned char buffer[4]) {
  buffer[0] = static_cast<unsigned char>(value >> 24);
  buffer[1] = static_cast<unsigned char>(value >> 16);
  buffer[2] = static_cast<unsigned char>(value >> 8);
  buffer[3] = static_cast<unsigned char>(value);
}

quint32 SwapLong(quint32 v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

namespace {
// The mask as a number whose top bit is the first bit of the first byte.
quint32 MaskValue(const unsigned char mask[4]) {
  return quint32(mask[0]) << 24 | quint32(mask[1]) << 16 | quint32(mask[2]) << 8 | mask[3];
}
}  // namespace

bool IsValidNetmask(const unsigned char mask[4]) {
  const quint32 m = MaskValue(mask);
  // A mask is valid when its ones are all at the top: for 0xFFFFFF00, ~m + 1 = 0x100 shares no bit
  // with ~m = 0xFF. Zero is refused on its own, as ~0 + 1 wraps to 0 and would pass the test.
  return m != 0 && ((~m + 1) & ~m) == 0;
}

int NetmaskToPrefix(const unsigned char mask[4]) {
  const quint32 m = MaskValue(mask);
  int n = 0;
  while (n < 32 && (m & (0x80000000u >> n))) ++n;
  return n;
}

bool PrefixToNetmask(quint8 prefix, unsigned char mask[4]) {
  if (prefix == 0 || prefix > 32) return false;
  // A prefix of 32 needs its own case, because shifting a 32-bit value by 32 is undefined; prefix
  // 24 gives ~0xFF = 0xFFFFFF00.
  const quint32 m = prefix == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
  PutLongBE(m, mask);
  return true;
}

QString IpToStr(const unsigned char a[4]) {
  return QString::asprintf("%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
}
