#pragma once
// The dynamic PS: artist and title shown in the 8-character programme service name, a group of
// words at a time, a word longer than 8 characters scrolled through the window, then an optional
// blank PS and an optional repetition. The main timer calls Step once a second; the engine needs
// no window: what it sends and shows goes through the hooks.
//
// The PS job's data (11 bytes): 8 characters, display duration (twice the seconds, at most 255),
// flags (0 for text; for the blank PS 1 when the encoder is to return to its first PS item), and
// the XOR of the first 10 bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "rds_bridge/core/BridgeSettings.h"

// The 8 characters a PS job carries: cut or padded to 8, upper-cased (a to z) when asked, and
// centred when asked (the trimmed text after (8 - n) / 2 spaces).
QByteArray FormatPsText(const QByteArray& text, bool upperCase, bool center);
// The 11 data bytes of a PS job for 8 formatted characters.
QByteArray PsJobData(const QByteArray& text8, quint8 duration, quint8 flags);
// Twice `seconds`, limited to 0..255.
quint8 PsDuration(int seconds);

class TDynamicPs {
 public:
  // `syncState` is the bridge's sync state, which the receive handler also sets on a sync pulse;
  // `lastArtist` and `lastTitle` the item last handed to RadioText, which each start shows.
  TDynamicPs(int& syncState, const QString& lastArtist, const QString& lastTitle)
      : SyncState(syncState), LastArtist(lastArtist), LastTitle(lastTitle) {}

  // Sends one PS job (text of at most 8 characters, 8-bit); true when it went out.
  std::function<bool(const QByteArray& text, quint8 duration, quint8 flags)> SendDynPS;
  // Writes the bare sync-start frame.
  std::function<void()> SendSyncStart;
  // Shows a text in the PS label.
  std::function<void(const QString&)> ShowPs;

  // Starts afresh on the last artist and title. The settings are read at each call: `ScrollSpeed`,
  // `WordSpeed`, `RepetitionDelay` (0 no repetition), `BlankDuration` (0 no blank PS),
  // `ResetPSIdx`, `SyncStart`, `Unidirectional_Link` and the 8-bit `PSNSeparator`.
  void StartHandlePs(const TBridgeSettings& settings);
  // One step of the sequence.
  void HandlePs(const TBridgeSettings& settings);
  // Back to idle, sending nothing.
  void ClearHandlePs(const TBridgeSettings& settings);

  bool Running() const { return !PsWords.isEmpty(); }
  const QStringList& Words() const { return PsWords; }

  static constexpr const char* kIdleText = "No Dynamic PSN now";

 private:
  int& SyncState;
  const QString& LastArtist;
  const QString& LastTitle;
  QStringList PsWords;
  int PsWordIndex = 0;
  QString PsChunk;
  int PsScrollPos = 0;
  bool PsScrolling = false;
  QString PsWindow;
  int PsCountdown = 0;
  bool PsRestartPending = false;
};
