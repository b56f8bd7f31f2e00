#pragma once
// A console window and a simulated device it reaches over loopback TCP (or a pseudo-terminal as
// COM7). The item reader waits and pauses less than in the program, so reads of a device that
// answers at once, and of one that never does, stay short.
#include <QByteArray>
#include <QList>

#include "tests/console/ConsoleFixture.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"

class DeviceFixture : public ConsoleFixture {
 protected:
  static constexpr int kWaitMs = 150;
  static constexpr int kPauseMs = 2;

  void SetUp() override;

  // Starts the window with the reader's test timings.
  TForm1& StartConsole();
  // The operator's Connect over TCP: connects and, as on every first connect, reads the device.
  void ConnectAndRead();
  // Connects without reading.
  void ConnectOnly();
  // Connects over a pseudo-terminal linked as COM7 and reads the device.
  void ConnectSerialAndRead();
  // Starts the window and reads a device of `model` whose setup record is `setup` (the model's
  // SetupItemOf when empty); the device's log and the dialogs seen are cleared after.
  TForm1& ReadModel(const simdata::InfoRecord& model, const QByteArray& setup = {});

  // The framed requests the console sends.
  static QByteArray LogIn(int passCode);
  static QByteArray Read(int type, int index);
  static QList<QByteArray> Reads(int type, int count);
  // Every request of a full Read Coder of a device with RDS coder and presets.
  static QList<QByteArray> FullReadCoder(int passCode = 8162);

  SimDevice device;

 private:
  // The device listening on loopback TCP and its address in the connection page.
  void EnterTcpConnection();
};
