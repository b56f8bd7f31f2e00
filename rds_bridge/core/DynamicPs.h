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

struct TDynPsSettings {
  int ScrollSpeed = 2;      // seconds per scroll position
  int WordSpeed = 2;        // seconds per word group
  int RepetitionDelay = 0;  // seconds before the words start again; 0 no repetition
  int BlankDuration = 1;    // seconds of blank PS after the words; 0 none
  bool ResetPSIdx = true;
  bool SyncStart = false;
  bool UnidirectionalLink = true;
  QByteArray PSNSeparator = "-";  // 8-bit text
};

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

  // Starts afresh on the last artist and title.
  void StartHandlePs(const TDynPsSettings& settings);
  // One step of the sequence.
  void HandlePs(const TDynPsSettings& settings);
  // Back to idle, sending nothing.
  void ClearHandlePs(const TDynPsSettings& settings);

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
