/*
 * Builds PS job data and runs the dynamic PS as a state machine driven by repeated HandlePs calls.
 * StartHandlePs resets the state and splits the artist and title into PsWords. Each later call
 * either waits out PsCountdown, or ends the words with an optional blank PS and a repetition or
 * idle, or sends an 8-character window of PsChunk through SendDynPS. An empty PsWords stops the
 * sequence.
 */
#include "rds_bridge/core/DynamicPs.h"

#include <algorithm>

#include "rds_bridge/core/AsciiText.h"
#include "rds_bridge/core/T_Utils.h"

namespace {

constexpr int kPsLength = 8;

}  // namespace

QByteArray FormatPsText(const QByteArray& text, bool upperCase, bool center) {
  QByteArray t = text.left(kPsLength);
  t += QByteArray(kPsLength - t.size(), ' ');
  if (upperCase) t = AsciiUpper(t);
  if (center) {
    const QByteArray trimmed = TrimControls(t);
    // Centring works on the trimmed text, so the padding added above does not count: a trimmed
    // text of 3 characters gets 2 leading spaces.
    t = QByteArray((kPsLength - trimmed.size()) / 2, ' ') + trimmed;
  }
  // The block pads the centred text back out to exactly 8 bytes.
  QByteArray block(kPsLength, ' ');
  block.replace(0, std::min<qsizetype>(t.size(), kPsLength), t.left(kPsLength));
  return block;
}

QByteArray PsJobData(const QByteArray& text8, quint8 duration, quint8 flags) {
  QByteArray data = text8.left(kPsLength);
  data += QByteArray(kPsLength - data.size(), ' ');
  data.append(static_cast<char>(duration));
  data.append(static_cast<char>(flags));
  quint8 check = 0;
  for (char c : data) check ^= static_cast<quint8>(c);
  data.append(static_cast<char>(check));
  return data;
}

quint8 PsDuration(int seconds) {
  // The multiplication is done in 64 bits so a huge setting cannot overflow: 3 s gives 6, and 200
  // s gives 255.
  return static_cast<quint8>(std::clamp<qint64>(qint64(seconds) * 2, 0, 255));
}

void TDynamicPs::ClearHandlePs(const TBridgeSettings& settings) {
  SyncState = settings.Unidirectional_Link ? 2 : 0;
  PsRestartPending = false;
  if (ShowPs) ShowPs(QString::fromLatin1(kIdleText));
  PsWords.clear();
  PsWordIndex = 0;
  PsCountdown = 0;
  PsScrollPos = 0;
  PsChunk.clear();
  PsWindow.clear();
  PsScrolling = false;
}

void TDynamicPs::StartHandlePs(const TBridgeSettings& settings) {
  ClearHandlePs(settings);
  // The separator is 8-bit text: its characters keep their byte values on the way to the encoder.
  const QString separator = QString::fromLatin1(settings.PSNSeparator);
  const QString text = !LastArtist.isEmpty() && !LastTitle.isEmpty() ? LastArtist + separator + LastTitle
                                                                     : LastArtist + LastTitle;
  if (settings.SyncStart && SendSyncStart) SendSyncStart();
  SplitQuoted(" ,.", " ", text, &PsWords);
}

void TDynamicPs::HandlePs(const TBridgeSettings& settings) {
  if (PsWords.isEmpty()) return;

  if (PsCountdown > 1) {
    --PsCountdown;
    // A countdown of N lets N-1 calls pass before the next send. When it reaches 1 after the words
    // ended, a sync-start run restarts on the current artist and title; otherwise the next call
    // repeats the same words from index 0.
    if (PsCountdown == 1) {
      if (settings.SyncStart && PsRestartPending) StartHandlePs(settings);
      PsRestartPending = false;
    }
    return;
  }

  if (!PsScrolling && PsWordIndex >= PsWords.size()) {
    PsWordIndex = 0;
    // The blank PS goes out in the same call that finds the end of the words, before the
    // repetition delay starts.
    if (settings.BlankDuration > 0 && SendDynPS)
      SendDynPS(QByteArray(kPsLength, ' '), PsDuration(settings.BlankDuration), settings.ResetPSIdx ? 1 : 0);
    if (settings.RepetitionDelay >= 1) {
      PsCountdown = settings.RepetitionDelay;
      PsRestartPending = true;
    } else {
      ClearHandlePs(settings);
    }
    return;
  }

  const bool newChunk = !PsScrolling;
  if (newChunk) {
    PsChunk.clear();
    bool taken = false;
    while (PsWordIndex < PsWords.size()) {
      const QString candidate = PsChunk + PsWords[PsWordIndex];
      if (candidate.size() > kPsLength) break;
      ++PsWordIndex;
      PsChunk = candidate + u' ';
      taken = true;
    }
    // A first word longer than 8 characters becomes the chunk on its own and is scrolled.
    if (!taken) PsChunk = PsWords[PsWordIndex++];
  }
  PsChunk = TrimControls(PsChunk);
  PsScrollPos = newChunk ? 1 : PsScrollPos + 1;
  // A 10-character chunk is shown at positions 1, 2 and 3: it keeps scrolling while 10 - 8 >= pos,
  // so the third step ends the scroll.
  PsScrolling = PsChunk.size() - kPsLength >= PsScrollPos;
  PsWindow = PsChunk.mid(PsScrollPos - 1, kPsLength);
  if (SendDynPS)
    SendDynPS(LowBytes(PsWindow), PsDuration(std::max(settings.ScrollSpeed, settings.WordSpeed)), 0);
  PsCountdown = PsScrolling ? settings.ScrollSpeed : settings.WordSpeed;
}
