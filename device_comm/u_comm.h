#pragma once
// The device command protocol's framing and checks, its operation and item codes, and TGetter,
// the request-and-wait reader of device items.
//
// Frame:  "[" + body + XOR check of the body as two upper-case hex digits + "]"
// Body:   operation (2 hex) + item type (2 hex) + index (2 hex) or offset and size (4 + 4 hex)
// Answer: "<" + operation + type + index + data as hex pairs + XOR of all before it + ">"
#include <QByteArray>
#include <QString>
#include <functional>

#include "device_comm/TransferTerms.h"

class TMycomm;

enum TCommandOp : int {
  opRead = 1,
  opWrite = 2,
};

enum TItemType : int {
  itInfo = 0,
  itAfList = 1,
  itPsName = 2,
  itRadioText = 3,
  itFlags = 4,
  itDynamicRt = 5,
  itClockTime = 6,
  itTa = 7,
  itDynamicPs = 8,
  itPreset = 9,
  itSetup = 10,
  itMeters = 11,
  itBlock12 = 12,
  itBackupStatus = 13,
  itMpxLevels = 14,
  itReceivedPi = 15,
  itPassCode = 0xF0,
};

// XOR of the low byte of every character.
quint8 XorChecksum(const QByteArray& text);
quint8 XorChecksum(const QString& text);
QByteArray FrameCommand(const QByteArray& body);
// 1 plus the sum of the first n-1 bytes, modulo 256; the caller stores it in the last byte.
quint8 BlockChecksum(const unsigned char* bytes, int n);
quint8 BlockChecksum(const QByteArray& block);
// Two upper-case hex digits per byte.
QByteArray HexByte(quint8 value);

class TGetter {
 public:
  using GetterEvent = std::function<void(int itemType, int itemCount)>;
  using GetterEndEvent = std::function<void(int itemType, bool result)>;
  using GetterAbortEvent = std::function<void(TGetter* sender, bool& grant)>;

  // A read's terms: in answer mode, with the polling and the commands held off for its length. A
  // sequence of reads runs under the same terms as a whole.
  static constexpr TTransferTerms kReadTerms{.Bound = true,
                                             .StopsPolling = true,
                                             .Mode = TTransferTerms::TRxMode::Answers,
                                             .Locks = TTransferTerms::TLocks::Commands};

  TGetter();

  // One read of `itemCount` items of `itemType`. With a count of 0 or less one request is sent
  // whose body is "01" + `requestText` (the setup record's offset and size, for instance). The
  // read is a transfer under kReadTerms; it stops, failed, as soon as the connection it began on
  // has ended or a request cannot be written.
  bool GetItem(TMycomm& connection, const QByteArray& requestText, int itemType, int itemCount);
  // The operator's abort request; granted by Onabort when CanBeAborted.
  void DoAbort();
  void ResetItem();

  bool CanBeAborted() const { return FCanAbort; }
  void SetCanBeAborted(bool v) { FCanAbort = v; }
  int Repeats() const { return Frepeats; }
  void SetRepeats(int v) { Frepeats = v; }
  int ItemGetType() const { return FTypeToGet; }
  void SetItemGetType(int v) { FTypeToGet = v; }
  int ItemGetNumber() const { return FItemNumber; }
  void SetItemGetNumber(int v) { FItemNumber = v; }
  // Set by the answer decoder for every data answer while a read waits.
  bool ItemGetStatus() const { return FItemStatus; }
  void SetItemGetStatus(bool v) { FItemStatus = v; }
  int ItemWaitTimeMilliSecs() const { return FWaitTime; }
  void SetItemWaitTimeMilliSecs(int v) { FWaitTime = v; }
  int ItemSleepTimeAfterReadmS() const { return FSleepTime; }
  void SetItemSleepTimeAfterReadmS(int v) { FSleepTime = v; }

  GetterEvent OnGetStart;
  GetterEndEvent OnGetEnd;
  GetterEndEvent OnError;
  GetterAbortEvent Onabort;

 private:
  // Sends `body` up to Repeats times until the awaited item arrives, an abort is granted, the
  // connection is lost or `body` cannot be written.
  void TryItem(TMycomm& connection, const QByteArray& body);

  bool Fabort = false;
  bool FCanAbort = false;
  int Frepeats = 5;
  int FTypeToGet = -1;
  int FItemNumber = -1;
  bool FItemStatus = false;
  int FWaitTime = 2000;
  int FSleepTime = 50;
};
