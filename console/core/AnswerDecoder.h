#pragma once
// TAnswerDecoder: takes every answer text the connection delivers (all bytes up to and including
// the event character ">"), checks it as one answer frame, copies its data into the console's
// records and tells the item reader when the awaited item has arrived. What the window shows of
// an answer it does through the On... hooks; the decoder itself needs no widget.
//
// Frames that fail any check are dropped without a trace; the item reader then repeats its
// request. Answers that arrive outside a read (polls, keep-alive, late answers) are handled the
// same way.
#include <QByteArray>
#include <QString>

#include <functional>

#include "console/core/ConsoleState.h"

class TGetter;
class TMycomm;

class TAnswerDecoder {
 public:
  TAnswerDecoder(TConsoleState& state, TGetter& getter, TMycomm& connection);

  // Decodes one text as one answer frame.
  void Decode(const QByteArray& text);

  // Position of the progress bar (0..100), counting down as answers arrive.
  std::function<void(int position)> OnProgress;
  // An information answer (the whole frame text): the device information and model rules.
  std::function<void(const QByteArray& frameText)> OnInfo;
  // An AF list answer; the list is stored only when all 27 bytes parsed.
  std::function<void(int index)> OnAfList;
  std::function<void(int index, const QString& text, int duration)> OnPsName;
  std::function<void(int index, const QString& text, int duration)> OnRadioText;
  std::function<void(const TFlagsView& flags)> OnFlags;
  std::function<void(bool rdsEnabled)> OnFlagsShort;
  std::function<void()> OnMeters;
  std::function<void()> OnBackupStatus;
  std::function<void()> OnMpxLevels;
  std::function<void()> OnReceivedPi;
  // A refused passcode, after the decoder has purged the connection and forgotten the log-in;
  // the window grants the next abort silently, forgets the device and tells the operator.
  std::function<void()> OnPassCodeRefused;
  // The number typed as passcode, -1 when it is not a number: remembered on an accepted log-in.
  std::function<int()> CurrentPassCode;

 private:
  void DecodeData(const QByteArray& text, int type);
  void DecodePassCode(const QByteArray& text);
  void Progress(int of);

  TConsoleState& state_;
  TGetter& getter_;
  TMycomm& connection_;
};
