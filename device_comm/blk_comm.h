#pragma once
// TCommunicator: writes one data block to the device with a handshake. The framed write command
// goes out, the device answers CR when it is ready, the block follows as upper-case hex text, and
// the device answers ACK (0x06) or NAK (0x15). TxSafe makes up to five attempts, resynchronising
// with two ESC characters between them, and lets the operator abort between attempts. A write
// whose connection is lost (TTransferScope), or whose bytes cannot be written, ends at once: the
// attempt under way fails as one without an answer, and no further attempt follows.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>

class TMycomm;

class TCommunicator : public QObject {
  Q_OBJECT
 public:
  // LastError codes.
  enum : int {
    kDone = 0,
    kNoCr = 1,
    kNakReceived = 2,
    kAborted = 4,
    kNoVerdict = 0x8000,
  };
  static constexpr char kCr = 0x0D;
  static constexpr char kAck = 0x06;
  static constexpr char kNak = 0x15;
  static constexpr char kEsc = 0x1B;
  static constexpr int kAttempts = 5;
  static constexpr int kTimeoutTicks = 2;

  using NotifyEvent = std::function<void(QObject* sender)>;
  using AbortEvent = std::function<void(QObject* sender, bool& grant)>;

  explicit TCommunicator(QObject* parent = nullptr);

  // The block's last byte already holds its BlockChecksum. True when the device acknowledged.
  bool TxSafe(TMycomm& c, const QByteArray& command, const QByteArray& block);
  // One attempt.
  bool TxBlock(TMycomm& c, const QByteArray& command, const QByteArray& block);

  int LastError() const { return FLastErr; }
  bool AbortRq() const { return FAbortRq; }
  void SetAbortRq(bool v) { FAbortRq = v; }
  bool AbortNow() const { return FabortNow; }
  void SetAbortNow(bool v) { FabortNow = v; }
  bool IsSending() const { return FisSending; }

  NotifyEvent OnError;
  NotifyEvent OnRetry;
  AbortEvent OnAbort;

 private:
  void TimerTick();
  // False when the connection does not take the resynchronising bytes.
  bool Resynchronise(TMycomm& c);

  int Ftimeout = 0;
  int FLastErr = kDone;
  QTimer tim;
  char nch = 0;
  bool FAbortRq = false;
  bool FabortNow = false;
  bool FisSending = false;
};
