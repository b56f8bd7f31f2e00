#pragma once
// T_SatRelay: the UECP sender. It carries RadioText only (message element 0x0A), written as raw
// bytes to the same port as the native protocol.
//
// Frame before stuffing (n text bytes, n <= 64):
//   0      STA  0xFE
//   1..2   ADD  site 0x00, encoder 0x00
//   3      SQC  0x00
//   4      MFL  n + 5
//   5      MEC  0x0A  RadioText
//   6      DSN  0x01
//   7      PSN  0x00
//   8      MEL  n + 1
//   9      0x03       first data byte of the element
//   10..   the text
//   10+n   CRC high, 11+n CRC low   (CRC-16-CCITT over offsets 1..9+n, inverted)
//   12+n   STP  0xFF
// Between STA and STP every 0xFD, 0xFE, 0xFF is written as 0xFD followed by 0x00, 0x01, 0x02.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TMycomm;

namespace uecp {
constexpr quint8 kStart = 0xFE;
constexpr quint8 kStop = 0xFF;
constexpr quint8 kEscape = 0xFD;
constexpr quint8 kMecRadioText = 0x0A;
constexpr quint8 kDataSet = 0x01;
constexpr quint8 kRadioTextFirstByte = 0x03;
constexpr int kMaxText = 64;
}  // namespace uecp

// CRC-16-CCITT as UECP uses it: polynomial 0x1021, preset 0xFFFF, no reflection, inverted.
quint16 Crc16Uecp(const quint8* bytes, int count);

// The complete frame, stuffed, for a RadioText (its first 64 characters in Windows-1252; a
// character the code page lacks becomes "?").
QByteArray UecpRadioTextFrame(const QString& text);

class T_SatRelay {
 public:
  // A new RadioText; whether it went.
  bool Send_RT(TMycomm& port, const QString& text);
  // The idle RadioText (`RtextIdleString`), when a RadioText stops and while none is on air.
  void StopHandleRT(TMycomm& port, const QString& idleString);
  // Builds one frame and writes it when the port is active; otherwise the frame is dropped.
  // Whether it went.
  bool Send_UECP_RT(TMycomm& port, const QString& text);
};
