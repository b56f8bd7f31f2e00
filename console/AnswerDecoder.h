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

#include "console/ConsoleState.h"

class TGetter;
class TMycomm;

// The RDS flags record as the flags page shows it.
struct TFlagsView {
  QString StationId;  // up to the first zero byte, at most 16 characters
  int Pty = 0;        // -1 when the device sent a type beyond the list (0..31)
  QString PiText;     // four upper-case hex digits
  bool Ta = false;
  bool Tp = false;
  bool MusicSpeech = false;
  bool Stereo = false;
  bool ArtificialHead = false;
  bool Compressed = false;
  bool RtEnabled = false;
  bool RdsMute = false;
  bool RdsEnabled = false;
};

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

  // The PS, RadioText and station texts: the bytes before the first zero byte.
  static QString RecordText(const quint8* bytes, int maxLength);
  static TFlagsView FlagsView(const TRdsFlagsRecord& record);

 private:
  void DecodeData(const QByteArray& text, int type);
  void DecodePassCode(const QByteArray& text);
  void Progress(int of);

  TConsoleState& state_;
  TGetter& getter_;
  TMycomm& connection_;
};
