#pragma once
// ClUploader: puts new firmware into the processor's main microcontroller or its sub-system
// microcontroller. It loads an image (an Intel HEX file, or the items of a firmware container),
// restarts the chosen microcontroller into its boot loader with a framed reset command, and then
// speaks the boot loader's byte protocol over the console's one connection: enter, version, flash
// size, block length, erase, the image in blocks, an optional read-back, start.
//
// Every step is a time-stamped report line ("hh:mm:ss: " + text) and progress (0..100) goes to
// OnProgress. The hosting window lends the connection; each conversation with the boot loader (an
// update, a verify, a signature or NVRAM read) is a transfer on it (TTransferScope) that takes the
// window's other traffic off the connection for its length and ends as soon as that connection is
// lost; an update binds each of its passes to the connection the pass runs on.
//
// Boot loader protocol (CR = 13; addr16, addr24 and size are big-endian):
//   "^" "@"                     wake and resynchronise; nothing expected
//   CR                          "?" (also the sign that the boot loader listens)
//   "V"                         two version characters
//   "Mx"                        4 bytes: flash size in 16-bit words
//   "b"                         "Y" + size: the transfer block length in bytes
//   "eY"                        CR when the chip is erased
//   "Z" count                   CR when count pages from the address are erased
//   "A" addr16 / "H" addr24     CR when accepted (flash: the byte address halved)
//   "B" size "F" data           CR when written
//   "g" size "F" / "g" size "E" size bytes read from flash / NVRAM
//   "s"                         3 signature bytes, the third 0x1E
//   "X"                         the application starts; nothing expected
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "device_comm/TransferScope.h"
#include "firmware_loader/HexReader.h"
#include "firmware_loader/SegmentList.h"
#include "firmware_loader/u_filepacker.h"

class QIODevice;
class TMycomm;

enum class tyFileLoaded : int {
  tyNone = 0,
  tySingle = 1,  // one HEX image in SegmentList
  tyJob = 2,     // a container in the packer
};

enum class TPgmStatus : int {
  IDLING = 0,
  PROGRAMMING = 1,
  READING = 2,
};

// Progress 0..100; the loader's sender is always empty.
using TProgressEvent = std::function<void(QObject* sender, int progress)>;

class ClUploader : public QObject {
  Q_OBJECT
 public:
  // Reset command bodies: the main microcontroller and the sub-system.
  static constexpr char kMainReset[] = "551B1B0000";
  static constexpr char kSubsysReset[] = "551C1C0000";
  // "H" carries the flash address in 16-bit words, 24 bits of them: the first byte address no
  // image may reach.
  static constexpr quint64 kAddressableBytes = quint64(1) << 25;
  static constexpr int kWaitSeconds = 5;
  static constexpr int kRetries = 10;

  explicit ClUploader(QObject* parent = nullptr);
  ~ClUploader() override;

  // ---- what the hosting window gives ----
  TMycomm* MyComm = nullptr;  // not owned
  // Receives every report line, time stamp included; no lines when unset.
  std::function<void(const QString& line)> ReportLines;
  TProgressEvent OnProgress;
  // An input file that cannot be opened: the window shows the error's text.
  std::function<void(const QString& text)> OnFileError;
  // The container reader's warning (a compressed item): the window shows it with an OK button.
  std::function<void(const QString& text)> OnWarning;

  // ---- loading ----
  // Reads one Intel HEX file. Only a complete image counts as loaded.
  bool LoadFile(const QString& fileName);
  // Reads Intel HEX text from a stream; true only for a complete image.
  bool LoadFromStream(QIODevice& stream);
  // Reads a firmware container and lists its items.
  void LoadJob(const QString& fileName);
  bool IsLoaded() const { return FileLoaded != tyFileLoaded::tyNone; }
  tyFileLoaded Loaded() const { return FileLoaded; }
  const TSegmentList& Segments() const { return SegmentList; }
  const TPacker& Packer() const { return *apacker; }
  // The highest address of the last complete HEX image, rounded up to even.
  quint64 LastAddress() const { return FLastAddress; }

  // ---- programming ----
  // Programs what is loaded; true when every image was written (and verified when asked) and
  // its application started.
  bool DoPgm();
  // Compares the device's flash with the loaded image.
  bool DoVerify();

  // ---- single steps of the conversation ----
  // A step whose bytes cannot be written fails at once, as one without an answer does.
  bool DoReset();
  bool EnterProg();
  QString GetVersion();
  int Erase();
  int ErasePage(quint32 start, int pageCount);
  bool SetAddress(quint64 byteAddress);
  bool BlockTransfer(int blockLength);
  QString GetSignature();
  bool EEread(quint16 address, quint16 size, QByteArray& destination);
  void ExecuteFW();

  bool AutoVerify() const { return FVerify; }
  void SetAutoVerify(bool on) { FVerify = on; }
  // Stops the attempts to enter the boot loader and the block loops of programming, verifying and
  // NVRAM reading.
  bool Abort() const { return RqAbort; }
  void SetAbort(bool on) { RqAbort = on; }

  TPgmStatus PgmStatus() const { return FPgmStatus; }
  const QByteArray& ResetString() const { return FResetString; }
  // The boot loader's version as a number; -1 until one has been read.
  int CurrVersion() const { return FCurrVersion; }
  // Flash size reported by the boot loader; 0: none (blind programming).
  quint64 MaxSize() const { return FMaxSize; }

 private:
  // A conversation with the boot loader: in block-write mode, with the window's polling, its
  // commands and its connection controls held off. An update as a whole is not bound to a
  // connection; each of its passes is.
  static constexpr TTransferTerms kConversation{.Bound = true,
                                                .StopsPolling = true,
                                                .Mode = TTransferTerms::TRxMode::Blocks,
                                                .Locks = TTransferTerms::TLocks::CommandsAndConnection};
  static constexpr TTransferTerms kUpdate{.Bound = false,
                                          .StopsPolling = true,
                                          .Mode = TTransferTerms::TRxMode::Blocks,
                                          .Locks = TTransferTerms::TLocks::CommandsAndConnection};

  // The seconds counter the boot loader's answers are awaited on (TimeOut): set to kWaitSeconds, it
  // goes down by one at every whole second of the tick count, as a one-second timer running all
  // along would count it, so that a wait lasts 4 to 5 seconds.
  void StartCountdown();
  int SecondsLeft();
  // Handles events until `got()` holds (true), or the seconds counter has run out or the
  // transfer's connection is lost (false).
  bool AwaitOnCountdown(const std::function<bool()>& got);
  void Report(const QString& text);
  void Progress(int value);

  // Reads HEX text from `stream`, or from the named file when no stream is given, into `into`;
  // the report line of a complete image. Empty when the file cannot be opened (the
  // list is left as it was and OnFileError has the reason).
  std::optional<THexReadResult> ReadHexFile(const QString& fileName, QIODevice* stream, TSegmentList& into);
  // The items of the loaded container read into images, every item checked before the device
  // is touched. False (with report lines) when any item cannot be programmed.
  bool PrepareJobs(std::vector<TSegmentList>& images);
  bool ProgramPass();
  void StartTail();
  bool ReportNoAnswer();

  bool GetMaxSize(quint64& size);
  int GetBlockLength();
  // The block length as the transfer can use it: even, at least one word; -1 for none.
  int UsableBlockLength(int reported);
  bool SetAddress24(quint64 byteAddress);
  // "A" + `value`, reported with `shown`: flash addresses are halved, NVRAM addresses are not.
  bool SendAddress16(quint16 value, quint64 shown);
  int VerifySegment(const TSegment& segment, int chunk);
  bool VerifyAll();
  bool TryAbort();
  bool PollIpConnected();

  // The connection's input: Flush drops what has been received, Purge also pending output. Both
  // take in first what the system has received but the event loop has not yet delivered, so that
  // bytes that arrived during a blocking pause are dropped too.
  void Flush();
  void Purge();
  // Whether the bytes went.
  bool Send(const QByteArray& bytes);
  // Waits up to kWaitSeconds for one byte; `skipZero`: zero bytes are passed over.
  bool WaitForByte(char& c, bool skipZero = false);
  // Waits for a byte: true when it came and is CR.
  bool AnsweredCr(bool skipZero = false);
  // Waits until `count` bytes have come or the time is up; everything that came.
  QByteArray WaitForBytes(int count);
  // `count` bytes, each waited for; false when one does not come.
  bool ReceiveBytes(int count, QByteArray& into);
  static QByteArray PutBigEndian(quint64 value, int n);

  std::unique_ptr<TPacker> apacker;
  TSegmentList SegmentList;
  int status = 0;
  QByteArray InBuf;
  int TimeOut = 0;
  quint32 secondMark_;  // where on the tick count the second being counted began
  quint64 FLastAddress = 0;
  tyFileLoaded FileLoaded = tyFileLoaded::tyNone;
  bool FVerify = false;
  int FCurrVersion = -1;
  quint64 FMaxSize = 0;
  QByteArray FResetString = kMainReset;
  bool RqAbort = false;
  bool IP_conn = false;
  TPgmStatus FPgmStatus = TPgmStatus::IDLING;
  // A conversation with the boot loader is under way: no update or verify starts meanwhile.
  bool conversing_ = false;
};
