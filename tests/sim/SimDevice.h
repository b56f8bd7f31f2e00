#pragma once
// A simulated processor speaking the device command protocol byte for byte:
//  - read requests "[01 tt ii cc]" (and "[01 0A oooo ssss cc]" for the setup record, bare polls
//    "[01 tt cc]") are answered "<01 tt ii" + data + XOR + ">" from a table of items;
//  - write commands "[02 tt ii cc]" (and "[02 0A oooo ssss cc]" for a run of the setup record) play
//    the block handshake: CR, then the block as hex text, then ACK when its check byte is right
//    (the item is stored) or NAK; every write is logged with its command, block and verdict;
//  - "[02 09 nn cc]" with bit 7 of nn set stores the on-air preset (slot 0) into user preset
//    nn & 0x7F (1..8: slots 11..18), without an answer;
//  - the meter poll "[01 0B FFFFFFFF cc]" and the changeover polls "[01 0E cc]", "[01 0D cc]",
//    "[01 0F cc]" are answered with index 00 from the table or from a source that moves;
//  - passcode commands "[02 F0 0x pppp cc]" are answered "<02 F0 rr 00 cc>" (rr 0: accepted); the
//    passcode is 8162 until changed.
// Behaviours for tests: silence, late answers, answers split over chunks, NAK (the next blocks or
// those of a chosen item), no CR, dropping
// the connection, answers rewritten on their way out (bad checks, wrong lengths, noise), data held
// back until a log-in, passcode commands left unanswered.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

#include "tests/sim/SimTransport.h"

class SimDevice : public QObject {
  Q_OBJECT
 public:
  explicit SimDevice(QObject* parent = nullptr);

  SimTransport& Wire() { return wire_; }

  // The data of an item (without index or check); the setup record is item (10, 0).
  void SetItem(int type, int index, const QByteArray& data);
  QByteArray Item(int type, int index) const;
  bool HasItem(int type, int index) const { return items_.contains(Key(type, index)); }
  // Reads of `type` are answered from `source`, called once per request (meters that move between
  // polls); an empty function hands them back to the item table.
  void SetItemSource(int type, std::function<QByteArray()> source);
  // Bytes of a data block that a write of this item carries (check byte included).
  static int BlockSize(int type);

  void SetPassCode(int code) { passCode_ = code; }
  int PassCode() const { return passCode_; }

  // Behaviours.
  void SetSilent(bool on) { silent_ = on; }
  void SetAnswerDelayMs(int ms) { delayMs_ = ms; }
  // Answers leave in pieces of this many bytes, 15 ms apart (0: whole).
  void SetAnswerPieceSize(int n) { pieceSize_ = n; }
  // The next n blocks are answered NAK.
  void SetNakCount(int n) { nakCount_ = n; }
  // Blocks written to this item are answered NAK, `times` times (-1: every time).
  void SetNakItem(int type, int index, int times = -1) { nakItems_.insert(Key(type, index), times); }
  // Write commands get no CR.
  void SetNoCr(bool on) { readyReply_ = on ? QByteArray() : QByteArray(1, '\r'); }
  // Write commands are answered with these bytes in place of the CR (the device then still takes
  // a block).
  void SetReadyReply(const QByteArray& bytes) { readyReply_ = bytes; }
  // Items that never answer (e.g. the 5th PS entry).
  void SetUnanswered(int type, int index) { unanswered_.insert(Key(type, index)); }
  // Drops the connection when the next command arrives.
  void SetCloseOnNextCommand(bool on) { closeOnNext_ = on; }
  // Every answer frame (data and passcode answers) passes through this before it leaves; what it
  // returns is sent instead (empty: nothing).
  void SetAnswerRewrite(std::function<QByteArray(const QByteArray& frame)> rewrite) {
    rewrite_ = std::move(rewrite);
  }
  // Data reads stay unanswered until a log-in with the right passcode.
  void SetRequireLogIn(bool on) { requireLogIn_ = on; }
  bool LoggedIn() const { return loggedIn_; }
  // Only the next n passcode commands are answered (-1: all).
  void SetPassCodeAnswersLeft(int n) { passCodeAnswersLeft_ = n; }

  // Every complete command received, as framed text, in order.
  const QList<QByteArray>& Commands() const { return commands_; }
  // Hex blocks received after a CR, decoded, in order (whether ACKed or not).
  const QList<QByteArray>& Blocks() const { return blocks_; }
  // One block write as the device saw it: the framed command, the block (check byte included)
  // and the verdict. A block is acknowledged only when its check byte is right.
  struct Write {
    QByteArray command;
    QByteArray block;
    bool acked = false;
  };
  const QList<Write>& Writes() const { return writes_; }
  int EscCount() const { return escCount_; }
  void ClearLog();

  // Builds an answer frame around `body` ("01tt ii" + data hex): "<" + body + XOR + ">".
  static QByteArray AnswerFrame(const QByteArray& body);

 signals:
  void commandReceived(const QByteArray& frame);
  // A command the device handled without answering it (silence, an item left unanswered, a
  // rewrite to nothing, no CR, a bad check), so that a test can end the program's wait for
  // that answer at once rather than after its time.
  void commandUnanswered(const QByteArray& frame);

 private:
  static qint64 Key(int type, int index) {
    return (static_cast<qint64>(type) << 32) | static_cast<quint32>(index);
  }
  void OnBytes(const QByteArray& bytes);
  void HandleCommand(const QByteArray& frame);
  // Answers a command, or leaves it unanswered.
  void Respond(const QByteArray& frame);
  void HandleBlock(const QByteArray& hex);
  void StorePreset(int destination);
  void Answer(const QByteArray& answer);

  SimTransport wire_;
  QHash<qint64, QByteArray> items_;
  QHash<int, std::function<QByteArray()>> sources_;
  QSet<qint64> unanswered_;
  QHash<qint64, int> nakItems_;
  int passCode_ = 8162;  // the factory passcode
  bool silent_ = false;
  int delayMs_ = 0;
  int pieceSize_ = 0;
  int nakCount_ = 0;
  QByteArray readyReply_ = QByteArray(1, '\r');
  bool closeOnNext_ = false;
  std::function<QByteArray(const QByteArray&)> rewrite_;
  bool requireLogIn_ = false;
  bool loggedIn_ = false;
  int passCodeAnswersLeft_ = -1;

  // Receive state.
  QByteArray frame_;  // a command being received, from "["
  bool inFrame_ = false;
  int blockChars_ = 0;  // hex characters still expected for a block
  QByteArray blockHex_;
  int blockType_ = -1;
  int blockIndex_ = 0;
  int blockOffset_ = 0;
  QByteArray blockCommand_;

  QList<QByteArray> commands_;
  QList<QByteArray> blocks_;
  QList<Write> writes_;
  int escCount_ = 0;
  int answersSent_ = 0;
};
