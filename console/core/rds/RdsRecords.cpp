/*
 * Packs PS rows, RadioText rows and the flags page into the device's records, and reads them back.
 * Each Pack function starts from a zero-initialised record, so the reserved bytes go out as zero.
 * It fills the fields and seals last, so the check byte covers the finished bytes. FlagsView
 * undoes PackFlagsRecord bit by bit. PI codes pass through the hex helpers in both directions.
 */
#include "console/core/rds/RdsRecords.h"

#include <algorithm>

namespace {

// Returns -1 for any character that is not a hex digit; the PI parsers treat that as "no hex
// number".
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

quint8 DurationByte(const QString& text, int duration) {
  // An empty text always sends 0; otherwise the duration is clamped, so 300 sends 255 and -3 sends
  // 0.
  return text.isEmpty() ? 0 : static_cast<quint8>(std::clamp(duration, 0, 255));
}

}  // namespace

TPsRecord PackPsRecord(const QString& text, int duration) {
  TPsRecord r{};
  PutPaddedText(r.PsText, sizeof r.PsText, text);
  r.Duration = DurationByte(text, duration);
  SealRecord(r);
  return r;
}

TRtRecord PackRtRecord(const QString& text, int duration) {
  TRtRecord r{};
  QString sent = text;
  // Carriage returns become spaces in a copy before padding. The duration still tests the original
  // text, which is empty exactly when the copy is.
  sent.replace(QLatin1Char('\r'), QLatin1Char(' '));
  PutPaddedText(r.RtText, sizeof r.RtText, sent);
  r.Duration = DurationByte(text, duration);
  SealRecord(r);
  return r;
}

TRdsFlagsRecord PackFlagsRecord(const TFlagsView& f) {
  using R = TRdsFlagsRecord;
  R r{};
  r.PiCode.Set(PiCodeFromText(f.PiText));
  r.FlagBits =
      static_cast<quint8>((f.Ta ? R::TaMask : 0) | (f.Tp ? R::TpMask : 0) | (f.MusicSpeech ? R::MsMask : 0) |
                          (f.RdsEnabled ? R::RdsEnabledMask : 0) | (f.RtEnabled ? R::RtEnabledMask : 0));
  r.Pty = static_cast<quint8>(f.Pty);
  r.DiBits =
      static_cast<quint8>((f.Compressed ? R::DiCompressedBit : 0) |
                          (f.ArtificialHead ? R::DiArtificialHeadBit : 0) | (f.Stereo ? R::DiStereoBit : 0));
  PutPaddedText(r.StationId, sizeof r.StationId, f.StationId);
  r.MuteBits = f.RdsMute ? R::MuteBit : 0;
  SealRecord(r);
  return r;
}

TFlagsView FlagsView(const TRdsFlagsRecord& r) {
  using R = TRdsFlagsRecord;
  TFlagsView v;
  v.StationId = TextUpToZero(r.StationId, sizeof r.StationId);
  // A type of 32 or more maps to -1, the "beyond the list" index of TFlagsView.
  v.Pty = r.Pty < R::kPtyCount ? r.Pty : -1;
  v.PiText = PiCodeText(r.PiCode.Value());
  v.Ta = (r.FlagBits & R::TaMask) != 0;
  v.Tp = (r.FlagBits & R::TpMask) != 0;
  v.MusicSpeech = (r.FlagBits & R::MsMask) != 0;
  v.Stereo = (r.DiBits & R::DiStereoBit) != 0;
  v.ArtificialHead = (r.DiBits & R::DiArtificialHeadBit) != 0;
  v.Compressed = (r.DiBits & R::DiCompressedBit) != 0;
  v.RtEnabled = (r.FlagBits & R::RtEnabledMask) != 0;
  v.RdsMute = (r.MuteBits & R::MuteBit) != 0;
  v.RdsEnabled = (r.FlagBits & R::RdsEnabledMask) != 0;
  return v;
}

QString PsText(const TPsRecord& r) {
  return TextUpToZero(r.PsText, sizeof r.PsText);
}

QString RtText(const TRtRecord& r) {
  return TextUpToZero(r.RtText, sizeof r.RtText);
}

quint16 PiCodeFromText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  quint16 value = 0;
  for (const QChar c : t) {
    const int digit = HexDigit(c);
    if (digit < 0) return 0;
    // Shifting past four digits drops the high ones: "12345" gives 0x1234, then 0x12345, kept as
    // 0x2345.
    value = static_cast<quint16>(value << 4 | digit);
  }
  return value;
}

std::optional<quint16> ValidPiCode(const QString& text) {
  const QString t = text.trimmed();
  // More than four digits is refused here rather than cut, so "12345" gives none.
  if (t.isEmpty() || t.size() > 4) return std::nullopt;
  for (const QChar c : t)
    if (HexDigit(c) < 0) return std::nullopt;
  return PiCodeFromText(t);
}

QString PiCodeText(quint16 pi) {
  // Pads with zeros, so 0x2A reads "002A".
  return QString::asprintf("%04X", pi);
}
