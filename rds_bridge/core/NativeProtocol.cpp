/*
 * Drives the encoder's native protocol over one port. SendJob writes a framed command, waits for
 * ReceiveChunk to set AnswerFlag, then writes the data bytes as hex pairs and a check byte.
 * WriteCoderStr and SendHexByte fold every byte they are given into RunningXor, which a job clears
 * just before its data. Exclusive use goes through TEncoderHold, which calls Acquire and Release.
 * While busy_ is set, SendJob returns Busy and WhenFree queues sends in held_, which Release then
 * runs in order.
 */
#include "rds_bridge/core/NativeProtocol.h"

#include <QThread>

#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/core/T_Utils.h"

namespace {
constexpr qsizetype kChunkKept = 255;
// Past this size RxBuffer is dropped whole, so text that never forms an answer cannot grow it
// without end.
constexpr qsizetype kRxBufferLimit = 1024;
}  // namespace

quint8 ByteBlockCheck(const QByteArray& block, int length, bool xorMode) {
  quint8 check = xorMode ? 0 : 1;
  // Both bounds apply: with length 3 over "ABC" only 'A' and 'B' are read, and the XOR gives 0x41
  // ^ 0x42 = 0x03.
  for (int i = 0; i + 1 < length && i < block.size(); ++i) {
    const auto b = static_cast<quint8>(block[i]);
    check = xorMode ? check ^ b : static_cast<quint8>(check + b);
  }
  return check;
}

TNativeProtocol::TNativeProtocol(TMycomm& port, const TBridgeSettings& settings)
    : port_(port), settings_(settings) {}

bool TNativeProtocol::WriteCoderStr(const QByteArray& text) {
  // The XOR is taken even when the port is down, so RunningXor follows what was asked for, not
  // what went out.
  for (char c : text) RunningXor ^= static_cast<quint8>(c);
  return port_.Active() && port_.WriteText(text);
}

bool TNativeProtocol::SendHexByte(quint8 value) {
  RunningXor ^= value;
  return port_.Active() && port_.WriteText(HexByte(value));
}

void TNativeProtocol::SendBareFrame(const QByteArray& payload) {
  // The frame is built now and captured by value, so a held send writes exactly this frame later.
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
  // When no answer is awaited the flag starts true, so the loop breaks after the first write.
  AnswerFlag = !settings_.Comm_Waits_Answer || settings_.Unidirectional_Link;
  const QByteArray frame = FrameCommand(job.Payload);
  const auto withdrawn = [&job] { return job.StillWanted && !job.StillWanted(); };
  const auto timedOut = [this, &job] {
    if (Log) Log(LogTimestamp() + job.TimeoutText);
    return TJobResult::TimedOut;
  };
  // What cannot be written gets no answer: the job fails at once, as one without an answer.
  for (int attempt = 1; attempt <= Tries; ++attempt) {
    if (!WriteCoderStr(frame)) return timedOut();
    WaitWithMessages(TryIntervalMs, AnswerFlag);
    if (AnswerFlag || (Terminating && Terminating())) break;
    if (withdrawn()) return TJobResult::Withdrawn;
  }
  if (!AnswerFlag) return timedOut();

  // Asked once more, because a break on AnswerFlag or Terminating skips the check inside the loop.
  if (withdrawn()) return TJobResult::Withdrawn;
  if (job.OnAnswered) job.OnAnswered();
  port_.IPBufferedWriteBegin();
  if (job.PauseBeforeData) Pause(BytePauseMs);
  // Cleared after the frame went out, so the check covers only the data: data 0x41 0x42 sends the
  // check 0x03.
  if (job.RunningXorCheck) RunningXor = 0;
  bool written = true;
  for (qsizetype i = 0; written && i < job.Data.size(); ++i) {
    written = SendHexByte(static_cast<quint8>(job.Data[i]));
    if (written) Pause(BytePauseMs);
  }
  // Sending the check also XORs it into RunningXor, which leaves RunningXor at 0 after a cleared
  // run.
  if (written && job.RunningXorCheck) written = SendHexByte(RunningXor);
  // The collection ends in any case; on the IP path it is the data's one write.
  written = port_.IpSendBufferedWriteEnd() && written;
  return written ? TJobResult::Sent : timedOut();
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
  // In "x>ab<ok>" the '<' is at 4 and a '>' follows at 7, so this is the answer; the '>' at 1
  // alone would not count.
  if (open >= 0 && RxBuffer.indexOf('>', open + 1) > open) {
    AnswerFlag = true;
    RxBuffer.clear();
  }
  if (RxBuffer.size() > kRxBufferLimit) RxBuffer.clear();
}

void TNativeProtocol::SendTestPsJob() {
  TEncoderHold hold(*this);
  if (!hold.Acquired()) return;
  // The counter is a quint8, so after "stoc 255" the text goes back to "stoc 0".
  ++testCounter_;
  const QByteArray text = "stoc " + QByteArray::number(testCounter_) + "   ";
  WriteCoderStr(FrameCommand(nativeframe::kPsJob));
  QThread::msleep(50);
  RunningXor = 0;
  // The text is at least 9 characters, so exactly 8 go out: counter 7 sends "stoc 7  ".
  for (char c : text.left(8)) {
    SendHexByte(static_cast<quint8>(c));
    QThread::msleep(10);
  }
  // This byte follows the eight characters without a clear, so the check covers all nine bytes.
  SendHexByte(4);
  SendHexByte(RunningXor);
}
