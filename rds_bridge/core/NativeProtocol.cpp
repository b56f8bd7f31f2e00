#include "rds_bridge/core/NativeProtocol.h"

#include <QThread>

#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/core/T_Utils.h"

namespace {
constexpr qsizetype kChunkKept = 255;
constexpr qsizetype kRxBufferLimit = 1024;
}  // namespace

quint8 ByteBlockCheck(const QByteArray& block, int length, bool xorMode) {
  quint8 check = xorMode ? 0 : 1;
  for (int i = 0; i + 1 < length && i < block.size(); ++i) {
    const auto b = static_cast<quint8>(block[i]);
    check = xorMode ? check ^ b : static_cast<quint8>(check + b);
  }
  return check;
}

TNativeProtocol::TNativeProtocol(TMycomm& port, const TBridgeSettings& settings)
    : port_(port), settings_(settings) {}

void TNativeProtocol::WriteCoderStr(const QByteArray& text) {
  for (char c : text) RunningXor ^= static_cast<quint8>(c);
  if (port_.Active()) port_.WriteText(text);
}

void TNativeProtocol::SendHexByte(quint8 value) {
  RunningXor ^= value;
  if (port_.Active()) port_.WriteText(HexByte(value));
}

void TNativeProtocol::SendBareFrame(const QByteArray& payload) {
  WhenFree([this, frame = FrameCommand(payload)] { WriteCoderStr(frame); });
}

void TNativeProtocol::WhenFree(std::function<void()> send) {
  if (busy_)
    held_.append(std::move(send));
  else
    send();
}

bool TNativeProtocol::Acquire() {
  if (busy_) return false;
  busy_ = true;
  return true;
}

void TNativeProtocol::Release() {
  busy_ = false;
  while (!held_.isEmpty() && !busy_) held_.takeFirst()();
}

void TNativeProtocol::Pause(quint32 ms) {
  DelayWithMessages(static_cast<qint32>(ms));
}

TJobResult TNativeProtocol::SendJob(const TJob& job) {
  if (!port_.Active()) return TJobResult::PortDown;
  TEncoderHold hold(*this);
  if (!hold.Acquired()) return TJobResult::Busy;

  port_.PurgeReadWrite();
  AnswerFlag = !settings_.Comm_Waits_Answer || settings_.Unidirectional_Link;
  const QByteArray frame = FrameCommand(job.Payload);
  const auto withdrawn = [&job] { return job.StillWanted && !job.StillWanted(); };
  for (int attempt = 1; attempt <= Tries; ++attempt) {
    WriteCoderStr(frame);
    WaitWithMessages(TryIntervalMs, AnswerFlag);
    if (AnswerFlag || (Terminating && Terminating())) break;
    if (withdrawn()) return TJobResult::Withdrawn;
  }
  if (!AnswerFlag) {
    if (Log) Log(LogTimestamp() + job.TimeoutText);
    return TJobResult::TimedOut;
  }

  if (withdrawn()) return TJobResult::Withdrawn;
  if (job.OnAnswered) job.OnAnswered();
  port_.IPBufferedWriteBegin();
  if (job.PauseBeforeData) Pause(BytePauseMs);
  if (job.RunningXorCheck) RunningXor = 0;
  for (char b : job.Data) {
    SendHexByte(static_cast<quint8>(b));
    Pause(BytePauseMs);
  }
  if (job.RunningXorCheck) SendHexByte(RunningXor);
  port_.IpSendBufferedWriteEnd();
  return TJobResult::Sent;
}

void TNativeProtocol::VaComm1RxChar(QObject*, int) {
  ReceiveChunk(port_.ReadText());
}

void TNativeProtocol::ReceiveChunk(const QByteArray& chunk) {
  const QByteArray kept = chunk.left(kChunkKept);
  RxBuffer += kept;
  if (kept.contains('*')) {
    SyncState = 2;
    PsTickCounter = 0;
  }
  // The answer is a ">" after a "<": a stray ">" before any "<" must not hide later answers.
  const qsizetype open = RxBuffer.indexOf('<');
  if (open >= 0 && RxBuffer.indexOf('>', open + 1) > open) {
    AnswerFlag = true;
    RxBuffer.clear();
  }
  if (RxBuffer.size() > kRxBufferLimit) RxBuffer.clear();
}

void TNativeProtocol::SendTestPsJob() {
  TEncoderHold hold(*this);
  if (!hold.Acquired()) return;
  ++testCounter_;
  const QByteArray text = "stoc " + QByteArray::number(testCounter_) + "   ";
  WriteCoderStr(FrameCommand(nativeframe::kPsJob));
  QThread::msleep(50);
  RunningXor = 0;
  for (char c : text.left(8)) {
    SendHexByte(static_cast<quint8>(c));
    QThread::msleep(10);
  }
  SendHexByte(4);
  SendHexByte(RunningXor);
}
