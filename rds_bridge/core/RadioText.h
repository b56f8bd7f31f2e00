#pragma once
// The RadioText of a now-playing item: 64 characters "prefix artist separator title", with the
// RT+ tags (RadioText Plus: ITEM.ARTIST and ITEM.TITLE) that say where artist and title stand.
//
// The native RadioText job's data: the 64 text bytes, then the 37-bit tag value as 5 bytes, least
// significant first, then the XOR of those 69 bytes:
//
//   bit 36     item toggle (flipped before every tagged RadioText)
//   bit 35     item running (1)
//   bits 34-29 content type of tag 1: 4 (ITEM.ARTIST)
//   bits 28-23 start of the artist     bits 22-17 artist length - 1
//   bits 16-11 content type of tag 2: 1 (ITEM.TITLE)
//   bits 10-5  start of the title      bits  4-0  title length - 1 (at most 31)
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <optional>

constexpr int kRadioTextLength = 64;
constexpr int kRtPlusContentArtist = 4;
constexpr int kRtPlusContentTitle = 1;

// Pads with spaces to 64 characters or keeps the first 64.
QByteArray FitTo64(const QByteArray& text);
// The text when it fits in n characters; else its first n (n up to 6) or its first n - 3 and
// "...". Empty for n of 0 or less.
QByteArray ShortenWithEllipsis(const QByteArray& text, int n);

struct TRadioTextJob {
  QByteArray Text;                   // exactly 64 bytes
  quint64 RtPlusTags = 0;            // 0 when only artist or title is present
  std::array<quint8, 5> TagBytes{};  // RtPlusTags, least significant byte first
};

// The RadioText for `artist` and `title` (already reduced to ASCII), or nothing when there is
// nothing to send. With both present the text is prefix + artist + separator + title (each part
// shortened to half the room when all do not fit), upper-cased when asked, and `toggle` is flipped
// and carried in the tags; with one present it is that part alone, untagged and as written.
std::optional<TRadioTextJob> BuildRadioText(const QByteArray& artist, const QByteArray& title,
                                            const QByteArray& prefix, const QByteArray& separator,
                                            bool upperCase, bool& toggle);

// The 69 data bytes of the job (text, then tags); the check byte is their XOR.
QByteArray RadioTextDataBlock(const TRadioTextJob& job);
