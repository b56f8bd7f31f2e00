// The UECP RadioText frame for any text (the input as UTF-8 when byte 0 is odd, so characters
// outside the code page come too, else as Windows-1252): STA first and STP last and neither
// anywhere between after stuffing; every escape followed by 0, 1 or 2; unstuffed, the header
// gives the lengths of the text, which is the first 64 characters in the code page, and the CRC
// over address to text is the one the frame carries.
#include "platform/Win1252.h"
#include "rds_bridge/core/u_relay.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// CRC-16-CCITT, preset 0xFFFF, no reflection, inverted: the UECP check, one bit at a time.
quint16 Crc(const QByteArray& bytes) {
  quint32 crc = 0xFFFF;
  for (char c : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool in = ((static_cast<quint8>(c) >> bit) & 1) != 0;
      const bool top = (crc & 0x8000) != 0;
      crc = (crc << 1) & 0xFFFF;
      if (in != top) crc ^= 0x1021;
    }
  }
  return static_cast<quint16>(~crc & 0xFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool checkValue = [] {
    FUZZ_CHECK(Crc("123456789") == 0xD64E);
    FUZZ_CHECK(Crc16Uecp(reinterpret_cast<const quint8*>("123456789"), 9) == 0xD64E);
    return true;
  }();
  (void)checkValue;

  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString text = size > 0 && (data[0] & 1) ? QString::fromUtf8(bytes) : win1252::Decode(bytes);
  const QByteArray frame = UecpRadioTextFrame(text);

  FUZZ_CHECK(frame.size() >= 2 && frame.size() <= 152);
  FUZZ_CHECK(static_cast<quint8>(frame.front()) == uecp::kStart &&
             static_cast<quint8>(frame.back()) == uecp::kStop);
  QByteArray body;
  for (qsizetype i = 1; i + 1 < frame.size(); ++i) {
    const auto b = static_cast<quint8>(frame[i]);
    FUZZ_CHECK(b != uecp::kStart && b != uecp::kStop);
    if (b == uecp::kEscape) {
      FUZZ_CHECK(i + 2 < frame.size());
      const auto next = static_cast<quint8>(frame[++i]);
      FUZZ_CHECK(next <= 2);
      body.append(static_cast<char>(uecp::kEscape + next));
    } else {
      body.append(static_cast<char>(b));
    }
  }

  const QByteArray expectedText = win1252::Encode(text.left(uecp::kMaxText));
  const int n = static_cast<int>(expectedText.size());
  FUZZ_CHECK(n <= uecp::kMaxText && body.size() == 11 + n);
  const auto at = [&](int i) { return static_cast<quint8>(body[i]); };
  FUZZ_CHECK(at(0) == 0 && at(1) == 0 && at(2) == 0);  // site and encoder address, sequence counter
  FUZZ_CHECK(at(3) == n + 5 && at(4) == uecp::kMecRadioText && at(5) == uecp::kDataSet && at(6) == 0);
  FUZZ_CHECK(at(7) == n + 1 && at(8) == uecp::kRadioTextFirstByte);
  FUZZ_CHECK(body.mid(9, n) == expectedText);
  const quint16 crc = Crc(body.left(9 + n));
  FUZZ_CHECK(at(9 + n) == crc >> 8 && at(10 + n) == (crc & 0xFF));
  return 0;
}
