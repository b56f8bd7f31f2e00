#include "device_comm/blk_comm.h"

#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/u_comm.h"
#include "platform/MessageLoop.h"

namespace {

// Restores what TxSafe changes on the connection and itself, however it ends.
class SendingScope {
 public:
  SendingScope(TMycomm& c, bool& sending, QTimer& timer)
      : c_(c), saved_(std::move(c.OnRxChar)), sending_(sending), timer_(timer) {
    c_.OnRxChar = nullptr;
    sending_ = true;
  }
  ~SendingScope() {
    timer_.stop();
    sending_ = false;
    c_.OnRxChar = std::move(saved_);
  }
  SendingScope(const SendingScope&) = delete;
  SendingScope& operator=(const SendingScope&) = delete;

 private:
  TMycomm& c_;
  TMycomm::RxCharEvent saved_;
  bool& sending_;
  QTimer& timer_;
};

}  // namespace

TCommunicator::TCommunicator(QObject* parent) : QObject(parent) {
  tim.setInterval(1000);
  connect(&tim, &QTimer::timeout, this, &TCommunicator::TimerTick);
}

void TCommunicator::TimerTick() {
  if (Ftimeout > 0) --Ftimeout;
}

void TCommunicator::Resynchronise(TMycomm& c) {
  c.PurgeRead();
  c.WriteChar(kEsc);
  DelayWithMessages(50);
  c.WriteChar(kEsc);
  DelayWithMessages(1000);
  if (OnRetry) OnRetry(this);
}

bool TCommunicator::TxSafe(TMycomm& c, const QByteArray& command, const QByteArray& block) {
  SendingScope scope(c, FisSending, tim);
  const TMycomm::TransferBinding bound(c);
  DelayWithMessages(50);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (FAbortRq || FabortNow) {
      bool grant = FabortNow;
      if (!FabortNow && OnAbort) OnAbort(this, grant);
      FAbortRq = false;
      FabortNow = false;
      if (grant) {
        FLastErr = kAborted;
        return false;
      }
    }
    if (TxBlock(c, command, block)) return true;
    // Without its connection the write is over: no resynchronisation, no further attempt.
    if (c.TransferConnectionLost()) return false;
    Resynchronise(c);
  }
  return false;
}

bool TCommunicator::TxBlock(TMycomm& c, const QByteArray& command, const QByteArray& block) {
  FLastErr = kDone;
  nch = 0;
  // Each wait ends as soon as the connection is lost, as nothing can answer any more; a connection
  // lost before the command is a command that got no carriage return.
  const TMycomm::TransferBinding bound(c);
  c.PurgeReadWrite();
  DelayWithMessages(50);
  c.WriteText(command);
  tim.start();
  Ftimeout = kTimeoutTicks;

  bool result = false;
  while (Ftimeout > 0) {
    const QByteArray text = c.ReadText();
    if (text.contains(kCr)) {
      nch = kCr;
      break;
    }
    if (c.TransferConnectionLost()) break;
    msgloop::WaitMessage();
  }
  if (nch != kCr) {
    c.PurgeReadWrite();
    FLastErr = kNoCr;
  } else {
    QByteArray hex;
    hex.reserve(block.size() * 2);
    for (char b : block) hex += HexByte(static_cast<quint8>(b));
    if (c.CommOnIp()) {
      c.WriteText(hex);
    } else {
      for (qsizetype i = 0; i < hex.size(); i += 2) c.WriteText(hex.mid(i, 2));
    }
    Ftimeout = kTimeoutTicks;
    QByteArray text = c.ReadText();
    while (Ftimeout > 0) {
      if (text.contains(kAck)) {
        Ftimeout = 0;
        FLastErr = kDone;
        result = true;
      } else if (text.contains(kNak)) {
        Ftimeout = 0;
        FLastErr = kNakReceived;
      } else {
        FLastErr = kNoVerdict;
        if (c.TransferConnectionLost()) break;
        msgloop::WaitMessage();
        text = c.ReadText();
      }
    }
  }
  if (FLastErr != kDone && OnError) OnError(this);
  tim.stop();
  return result;
}
