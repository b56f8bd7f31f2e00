#pragma once
// Meter answers for the tests, built from the fields as the device lays them out.
#include <QByteArray>

#include "device_comm/u_comm.h"
#include "tests/sim/SimDevice.h"

// A meter record's 25 bytes: on-air input, eleven level words (little-endian, from byte 1 on:
// network L/R, digital L/R, analog L/R, output L/R, bass, master, HF limiter), AGC, status.
struct MeterBytes {
  int input = 0;
  int net[2] = {0, 0};
  int dig[2] = {0, 0};
  int ana[2] = {0, 0};
  int out[2] = {0, 0};
  int bass = 0;
  int master = 0;
  int hf = 0;
  int agc = 0;
  int status = 0;

  QByteArray Bytes() const {
    const int words[11] = {net[0], net[1], dig[0], dig[1], ana[0], ana[1], out[0], out[1], bass, master, hf};
    QByteArray b(25, '\0');
    b[0] = static_cast<char>(input);
    for (int i = 0; i < 11; ++i) {
      b[1 + 2 * i] = static_cast<char>(words[i] & 0xFF);
      b[2 + 2 * i] = static_cast<char>((words[i] >> 8) & 0xFF);
    }
    b[23] = static_cast<char>(agc);
    b[24] = static_cast<char>(status);
    return b;
  }
};

// Level words at telling rows of the tables: analog 2048/2047 (positions 100, 99), digital 6/7
// (0, 2), network 512/1024 (75, 87), output 8/0 (4, 0); bass 512, master 2047, HF 117 (reductions
// 49, 0, 100); AGC 50 (62); status: analogue clip, gate, hardware bypass.
inline MeterBytes TellingMeters() {
  MeterBytes m;
  m.net[0] = 512, m.net[1] = 1024;
  m.dig[0] = 6, m.dig[1] = 7;
  m.ana[0] = 2048, m.ana[1] = 2047;
  m.out[0] = 8, m.out[1] = 0;
  m.bass = 512, m.master = 2047, m.hf = 117;
  m.agc = 50;
  m.status = 0x43;
  return m;
}

// The device's answer to a poll of `type`: "<01" + type + "00" + data + check + ">".
inline QByteArray PollAnswer(int type, const QByteArray& data) {
  return SimDevice::AnswerFrame("01" + HexByte(static_cast<quint8>(type)) + "00" + data.toHex().toUpper());
}
