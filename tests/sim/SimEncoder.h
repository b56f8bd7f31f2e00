#pragma once
// A simulated RDS encoder speaking the native protocol byte for byte:
//  - frames "[" + payload + XOR + "]" are recorded with their arrival time and check;
//  - after a job frame (RadioText 020501, clock time 020600, PS 020801) the hex pairs that follow
//    are collected as the job's data, up to the job's size or the next "[";
//  - job frames may be answered "<" + payload + XOR + ">" (whole, late, or in pieces), after a
//    chosen number of tries, or never; the sync pulse "*" is sent on request.
// The wire (TCP, UDP or a pseudo-terminal) records every byte with its time.
#include <QByteArray>
#include <QList>
#include <QObject>

#include "tests/sim/SimTransport.h"

class SimEncoder : public QObject {
  Q_OBJECT
 public:
  struct Frame {
    qint64 atMs;
    QByteArray payload;  // between "[" and the check digits
    bool checkOk;
  };
  struct Job {
    QByteArray payload;
    qint64 frameAtMs;
    QByteArray data;         // decoded bytes, check byte included
    qint64 lastDataMs = -1;  // arrival of the last data byte
  };

  explicit SimEncoder(QObject* parent = nullptr);

  SimTransport& Wire() { return wire_; }

  // Job frames are answered (a two-way encoder). Off: a one-way encoder that never answers.
  void SetAnswering(bool on) { answering_ = on; }
  // Bare frames (stop, TA, keep-alive, sync start) are answered too.
  void SetAnswerBareFrames(bool on) { answerBare_ = on; }
  // The answer comes after this many tries of the same job frame (1: the first).
  void SetAnswerOnTry(int n) { answerOnTry_ = n; }
  void SetAnswerDelayMs(int ms) { delayMs_ = ms; }
  // Answers leave in pieces of this many bytes, 30 ms apart (0: whole).
  void SetAnswerPieceSize(int n) { pieceSize_ = n; }

  // The encoder's sync pulse.
  void SendSyncPulse() { wire_.Send("*"); }

  const QList<Frame>& Frames() const { return frames_; }
  const QList<Job>& Jobs() const { return jobs_; }
  // The payloads of all frames, in order.
  QList<QByteArray> Payloads() const;
  void ClearLog();

  // Data bytes of a job, check byte included (0 for other payloads).
  static int JobSize(const QByteArray& payload);
  static QByteArray AnswerFrame(const QByteArray& payload);

 signals:
  void frameReceived(const QByteArray& payload);
  void jobReceived(const SimEncoder::Job& job);

 private:
  void OnBytes(const QByteArray& bytes);
  void OnFrame(const QByteArray& body);
  void EndJob();

  SimTransport wire_;
  bool answering_ = false;
  bool answerBare_ = false;
  int answerOnTry_ = 1;
  int delayMs_ = 0;
  int pieceSize_ = 0;

  QByteArray frame_;
  bool inFrame_ = false;
  bool inJob_ = false;
  QByteArray jobHex_;
  QByteArray lastPayload_;
  int sameFrameCount_ = 0;

  QList<Frame> frames_;
  QList<Job> jobs_;
};
