/*
 * Builds and checks the device protocol's frames and reads items with TGetter. FrameCommand wraps
 * a body with its XOR check as hex. GetItem holds one transfer scope for the whole read, resets
 * the awaited type, index and status before each item, and hands each request to TryItem. TryItem
 * writes the request and pumps the message loop until the status is set, the connection ends or
 * the wait runs out. A failed item or a granted abort ends a multi-item read early; OnError and
 * OnGetEnd then report the result.
 */
#include "device_comm/u_comm.h"

#include <QThread>

#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "platform/MessageLoop.h"

quint8 XorChecksum(const QByteArray& text) {
  quint8 x = 0;
  for (char c : text) x ^= static_cast<quint8>(c);
  return x;
}

quint8 XorChecksum(const QString& text) {
  quint8 x = 0;
  // Only the low byte of each UTF-16 unit counts, so U+0141 adds 0x41, as 'A' does.
  for (QChar c : text) x ^= static_cast<quint8>(c.unicode() & 0xFF);
  return x;
}

QByteArray HexByte(quint8 value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The high nibble gives the first digit, so 0xA7 gives "A7".
  const char pair[2] = {kDigits[value >> 4], kDigits[value & 0x0F]};
  return QByteArray(pair, 2);
}

QByteArray FrameCommand(const QByteArray& body) {
  // For body "0101" the XOR of 0x30, 0x31, 0x30 and 0x31 is 0x00, giving "[010100]".
  return "[" + body + HexByte(XorChecksum(body)) + "]";
}

quint8 BlockChecksum(const unsigned char* bytes, int n) {
  // The sum starts at 1 and skips the last byte, which holds the check: {2, 3, x} gives 6, and a
  // block of 0 or 1 bytes gives 1.
  quint8 sum = 1;
  for (int i = 0; i < n - 1; ++i) sum += bytes[i];
  return sum;
}

quint8 BlockChecksum(const QByteArray& block) {
  return BlockChecksum(reinterpret_cast<const unsigned char*>(block.constData()),
                       static_cast<int>(block.size()));
}

TGetter::TGetter() {
  ResetItem();
}

void TGetter::ResetItem() {
  FTypeToGet = -1;
  FItemNumber = -1;
  FItemStatus = false;
}

void TGetter::DoAbort() {
  // Cleared before asking, so a handler that leaves `grant` alone refuses the abort.
  Fabort = false;
  if (FCanAbort && Onabort) Onabort(this, Fabort);
}

void TGetter::TryItem(TMycomm& connection, const QByteArray& body) {
  for (int attempt = 0; attempt < Frepeats; ++attempt) {
    // A request that cannot be written (the connection lost, or a port that takes no bytes) gets
    // no answer: the read fails now, not after its waits.
    if (!connection.WriteText(FrameCommand(body))) return;
    // The wait for the answer, which also ends with the connection the read began on.
    msgloop::PumpFor(static_cast<quint32>(qMax(0, FWaitTime)),
                     [&] { return FItemStatus || connection.TransferConnectionLost(); });
    // The pause runs even after the answer has come, before the result is checked.
    QThread::msleep(static_cast<unsigned long>(qMax(0, FSleepTime)));
    if (FItemStatus || Fabort) return;
  }
}

bool TGetter::GetItem(TMycomm& connection, const QByteArray& requestText, int itemType, int itemCount) {
  // The scope lives until the function returns, so OnGetStart and OnGetEnd both run inside the
  // transfer.
  const TTransferScope transfer(connection, kReadTerms);
  Fabort = false;
  if (OnGetStart) OnGetStart(itemType, itemCount);
  bool result;
  // A count of 0 or less sends one request with index -1, so the decoder matches on the type
  // alone.
  if (itemCount <= 0) {
    FTypeToGet = itemType;
    FItemStatus = false;
    FItemNumber = -1;
    TryItem(connection, "01" + requestText);
    result = FItemStatus;
  } else {
    result = true;
    for (int i = 0; i < itemCount; ++i) {
      FTypeToGet = itemType;
      FItemStatus = false;
      FItemNumber = i;
      // Type 9, item 3 gives the body "010903" before framing.
      TryItem(connection, "01" + HexByte(static_cast<quint8>(itemType)) + HexByte(static_cast<quint8>(i)));
      // An abort granted after an item has arrived still ends the read as failed.
      if (!FItemStatus || Fabort) {
        result = false;
        break;
      }
    }
  }
  if (!result && OnError) OnError(itemType, false);
  // Cleared again so that an abort granted during this read does not carry into the next one.
  Fabort = false;
  if (OnGetEnd) OnGetEnd(itemType, result);
  return result;
}
