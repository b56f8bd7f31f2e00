#pragma once
// The encoder's native protocol. Every frame is "[" + payload + XOR of the payload as two
// upper-case hex digits + "]" (FrameCommand of the device protocol); the payload is the write
// operation "02", the item and a sub-command. The PS, RadioText and clock-time jobs send their
// frame, wait for the encoder's answer "<...>" on a two-way link (up to 10 tries, 2 s apart),
// then their data bytes as hex pairs, 10 ms apart, ending with a check byte. A frame or byte that
// cannot be written ends the job at once, as no answer does after the last try.
//
// One job at a time: while a job or another sender holding the encoder (TEncoderHold) runs, a
// new job is refused as Busy (timer-driven senders try again on a later tick), and bare frames
// wait and go out, in order, as soon as the encoder is free. So no two senders' bytes mix on the
// wire or in the running check.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QObject;
class TMycomm;
struct TBridgeSettings;

// Payloads of every frame the bridge sends.
namespace nativeframe {
inline constexpr char kRadioTextJob[] = "020501";  // 64 text bytes, 5 RT+ bytes, check
inline constexpr char kRtPlusStop[] = "020502";    // RadioText off
inline constexpr char kKeepAlive[] = "020500";     // keep-alive of the RadioText job
inline constexpr char kClockTimeJob[] = "020600";  // 8 data bytes, check
inline constexpr char kTaOn[] = "020740";
inline constexpr char kTaOff[] = "020700";
inline constexpr char kPsJob[] = "020801";  // 8 characters, duration, flags, check
inline constexpr char kPsStop[] = "020802";
inline constexpr char kPsSyncStart[] = "020803";
}  // namespace nativeframe

// Over the first length - 1 bytes of `block` (the last byte is not read): their XOR (xor mode;
// 0 when length < 2), or 1 plus their sum modulo 256 (1 when length < 2).
quint8 ByteBlockCheck(const QByteArray& block, int length, bool xorMode);

enum class TJobResult : int {
  Sent = 0,       // the data went out
  PortDown = 1,   // the port is not active: nothing was written
  Busy = 2,       // another job holds the encoder: nothing was written
  TimedOut = 3,   // no answer after every try, or a frame or data byte that could not be written:
                  // the time-out line is logged, the job did not reach the encoder whole
  Withdrawn = 4,  // the sender gave the job up during the handshake: no data went out
};

struct TJob {
  QByteArray Payload;                // nativeframe::...
  QString TimeoutText;               // "Timeout sending RT", "Timeout sending DynPS", ...
  QByteArray Data;                   // the data bytes (the PS job's own check byte last)
  bool RunningXorCheck = false;      // RadioText, clock time: XOR of the data sent as the check
  bool PauseBeforeData = false;      // clock time: a 10 ms pause opens the data phase
  std::function<void()> OnAnswered;  // runs between the handshake and the data
  // Asked after each wait of the handshake, which runs the event loop: false sends nothing more
  // of the job, neither another try nor the data.
  std::function<bool()> StillWanted;
};

class TNativeProtocol {
 public:
  // A job awaits the encoder's answer only on a two-way link with `Comm_Waits_Answer` on.
  TNativeProtocol(TMycomm& port, const TBridgeSettings& settings);

  // Run state shared with the senders and the main timer.
  bool AnswerFlag = false;  // the encoder answered, or no answer is awaited
  quint8 RunningXor = 0;    // XOR of all WriteCoderStr and SendHexByte output since last cleared
  QByteArray RxBuffer;      // received text not yet recognised as an answer (at most 1024)
  int SyncState = 0;        // 2: the encoder's sync pulse "*" was seen
  int PsTickCounter = 0;    // main-timer ticks to the next PS step; 0 on a sync pulse

  // The handshake's tries and their spacing, and the pause after each data byte.
  int Tries = 10;
  quint32 TryIntervalMs = 2000;
  quint32 BytePauseMs = 10;

  // A finished log line (stamp included) for the window's log.
  std::function<void(const QString&)> Log;
  // True once the program is closing: a handshake stops after its current try.
  std::function<bool()> Terminating;

  // XORs every byte into RunningXor; writes the text only while the port is active. Whether it
  // went.
  bool WriteCoderStr(const QByteArray& text);
  // XORs the value into RunningXor; writes its two upper-case hex digits while the port is active.
  // Whether they went.
  bool SendHexByte(quint8 value);
  // A frame without handshake or data (stop, TA, keep-alive, sync start); held back while the
  // encoder is busy and sent as soon as it is free.
  void SendBareFrame(const QByteArray& payload);
  // Runs `send` now, or, while the encoder is busy, as soon as it is free (other writes to the
  // encoder's port, such as UECP frames, so they do not land inside a job).
  void WhenFree(std::function<void()> send);

  // The handshake and data phase of one job.
  TJobResult SendJob(const TJob& job);

  // The receive handler: everything waiting on the port.
  void VaComm1RxChar(QObject* sender, int count);
  // One received chunk: its first 255 characters join RxBuffer; "*" in it is the sync pulse; a
  // ">" after a "<" in RxBuffer is the answer.
  void ReceiveChunk(const QByteArray& chunk);

  // The debug page's PS job "stoc " + counter: no purge, no handshake, plain sleeps.
  void SendTestPsJob();

  bool Busy() const { return busy_; }

 private:
  friend class TEncoderHold;
  bool Acquire();
  void Release();
  void Pause(quint32 ms);

  TMycomm& port_;
  const TBridgeSettings& settings_;
  bool busy_ = false;
  QList<std::function<void()>> held_;
  quint8 testCounter_ = 0;
};

// Holds the encoder for a sender's span (the TA pair, the wait after a UECP RadioText): jobs are
// refused and bare frames held back meanwhile. Check Acquired(): the encoder may be busy already.
class TEncoderHold {
 public:
  explicit TEncoderHold(TNativeProtocol& protocol) : protocol_(protocol), acquired_(protocol.Acquire()) {}
  ~TEncoderHold() {
    if (acquired_) protocol_.Release();
  }
  TEncoderHold(const TEncoderHold&) = delete;
  TEncoderHold& operator=(const TEncoderHold&) = delete;
  bool Acquired() const { return acquired_; }

 private:
  TNativeProtocol& protocol_;
  bool acquired_;
};
