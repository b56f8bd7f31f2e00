/*
 * Turns a RadioText into one stuffed UECP frame and writes it to the encoder's port. The CRC
 * covers the header and text, and is then stuffed along with them. Every T_SatRelay sender ends in
 * Send_UECP_RT.
 */
#include "rds_bridge/core/u_relay.h"

#include "device_comm/IPSerComm.h"
#include "platform/Win1252.h"

quint16 Crc16Uecp(const quint8* bytes, int count) {
  quint16 crc = 0xFFFF;
  for (int i = 0; i < count; ++i) {
    // Most significant bit first: each byte enters the top of the register and goes through eight
    // shifts, with 0x1021 xored in whenever a one leaves bit 15.
    crc ^= static_cast<quint16>(bytes[i]) << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
  }
  return static_cast<quint16>(~crc);
}

namespace {

void AppendStuffed(QByteArray& out, quint8 b) {
  // Bytes 0xFD..0xFF become 0xFD followed by their offset from it, so 0xFE is written as 0xFD 0x01
  // and no start or stop byte appears inside a frame.
  if (b >= uecp::kEscape) {
    out.append(static_cast<char>(uecp::kEscape));
    out.append(static_cast<char>(b - uecp::kEscape));
  } else {
    out.append(static_cast<char>(b));
  }
}

}  // namespace

QByteArray UecpRadioTextFrame(const QString& text) {
  // The text is cut before encoding, so n is at most 64 and the length bytes below, at most 69,
  // fit in one byte.
  const QByteArray rt = win1252::Encode(text.left(uecp::kMaxText));
  const int n = static_cast<int>(rt.size());

  // Offsets 1 to 9 + n: the part the CRC covers and the stuffing applies to.
  QByteArray body;
  body.append('\0');                      // site address
  body.append('\0');                      // encoder address
  body.append('\0');                      // sequence counter
  body.append(static_cast<char>(n + 5));  // message field length
  body.append(static_cast<char>(uecp::kMecRadioText));
  body.append(static_cast<char>(uecp::kDataSet));
  body.append('\0');                      // programme service number
  body.append(static_cast<char>(n + 1));  // element data length
  body.append(static_cast<char>(uecp::kRadioTextFirstByte));
  body.append(rt);
  const quint16 crc =
      Crc16Uecp(reinterpret_cast<const quint8*>(body.constData()), static_cast<int>(body.size()));
  body.append(static_cast<char>(crc >> 8));
  body.append(static_cast<char>(crc & 0xFF));

  QByteArray frame;
  frame.append(static_cast<char>(uecp::kStart));
  for (char c : body) AppendStuffed(frame, static_cast<quint8>(c));
  frame.append(static_cast<char>(uecp::kStop));
  return frame;
}

bool T_SatRelay::Send_RT(TMycomm& port, const QString& text) {
  return Send_UECP_RT(port, text);
}

void T_SatRelay::StopHandleRT(TMycomm& port, const QString& idleString) {
  Send_UECP_RT(port, idleString);
}

bool T_SatRelay::Send_UECP_RT(TMycomm& port, const QString& text) {
  const QByteArray frame = UecpRadioTextFrame(text);
  // An inactive port gets no write and gives false; a short write also gives false.
  return port.Active() && port.WriteBuf(frame.constData(), static_cast<int>(frame.size())) == frame.size();
}
