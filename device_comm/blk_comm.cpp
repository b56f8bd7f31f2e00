#include "device_comm/blk_comm.h"

#include <QScopedValueRollback>

#include "device_comm/IPSerComm.h"
#include "device_comm/T_Utils.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"
#include "platform/MessageLoop.h"

TCommunicator::TCommunicator(QObject* parent) : QObject(parent) {
  tim.setInterval(1000);
  connect(&tim, &QTimer::timeout, this, &TCommunicator::TimerTick);
}

void TCommunicator::TimerTick() {
  if (Ftimeout > 0) --Ftimeout;
}

bool TCommunicator::Resynchronise(TMycomm& c) {
  c.PurgeRead();
  if (!c.WriteChar(kEsc)) return false;
  DelayWithMessages(50);
  if (!c.WriteChar(kEsc)) return false;
  DelayWithMessages(1000);
  if (OnRetry) OnRetry(this);
  return true;
}

bool TCommunicator::TxSafe(TMycomm& c, const QByteArray& command, const QByteArray& block) {
  // A transfer whose bracket is its caller's; the replies are read here, not handed to a handler.
  const TTransferScope transfer(c);
  const QScopedValueRollback<TMycomm::RxCharEvent> noHandler(c.OnRxChar, nullptr);
  const QScopedValueRollback<bool> sending(FisSending, true);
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
    // Without its connection, or with one that takes no bytes, the write is over: no further
    // attempt.
    if (c.TransferConnectionLost() || !Resynchronise(c)) return false;
  }
  return false;
}

bool TCommunicator::TxBlock(TMycomm& c, const QByteArray& command, const QByteArray& block) {
  FLastErr = kDone;
  nch = 0;
  // Each wait ends as soon as the connection is lost, as nothing can answer any more; a connection
  // lost before the command, or a command that cannot be written, is a command that got no
  // carriage return, without a wait.
  const TTransferScope transfer(c);
  c.PurgeReadWrite();
  DelayWithMessages(50);
  const bool commandSent = c.WriteText(command);
  tim.start();
  Ftimeout = kTimeoutTicks;

  bool result = false;
  while (commandSent && Ftimeout > 0) {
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
    bool blockSent = true;
    if (c.CommOnIp()) {
      blockSent = c.WriteText(hex);
    } else {
      for (qsizetype i = 0; blockSent && i < hex.size(); i += 2) blockSent = c.WriteText(hex.mid(i, 2));
    }
    // A block that did not go gets no verdict, and is not waited for.
    FLastErr = kNoVerdict;
    Ftimeout = blockSent ? kTimeoutTicks : 0;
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
