#pragma once
// A console window and a simulated device it reaches over loopback TCP (or a pseudo-terminal as
// COM7). A request the device leaves unanswered ends the window's wait for its answer at once
// (the wait's time is skipped), so a device that never answers costs no time; an answer that
// comes is waited for generously, so a busy machine never runs out of it. The item reader also
// pauses less after a read than in the program.
#include <QByteArray>
#include <QList>

#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"

class DeviceFixture : public ConsoleFixture {
 protected:
  // Far beyond any answer's way over loopback, even on a loaded machine; only skipped time
  // reaches it.
  static constexpr int kWaitMs = 30000;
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

  // Ends the window's running wait for an answer at once, as its time running out would.
  void SkipWait() { ticks_.Skip(kWaitMs); }

  SimDevice device;
  // Whether each request the device leaves unanswered does so (from the start: yes).
  bool skipUnanswered_ = true;

 private:
  testsupport::SkippingTicks ticks_;

  // The device listening on loopback TCP and its address in the connection page.
  void EnterTcpConnection();
};
