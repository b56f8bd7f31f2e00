#pragma once
// The ground of the tests that run the bridge's real main window, offscreen: a temporary home
// folder and the simulated encoder on loopback TCP.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "rds_bridge/window/Unit1.h"
#include "tests/sim/SimEncoder.h"

class BridgeWindowFixture : public ::testing::Test {
 protected:
  // Default settings and a home folder whose COM1, the default port, is a file that no serial
  // port can open, not the machine's port.
  void SetUp() override;
  void TearDown() override;

  QString Ini() const { return dir_.filePath("tressik.ini"); }
  // Settings that reach the simulated encoder over TCP (it listens from here on), then `extra`.
  void WriteEncoderSettings(const QByteArray& extra = {});
  // Creates and shows the window, then waits for its file watch to run.
  void ShowWindow();
  // ShowWindow with the main timer ticking only by hand (a tick of its own would shift every
  // count the tests make) and a now-playing file that cannot be read retried without a pause.
  void ShowWindowTickedByHand();
  // Waits until the window holds the connection and the encoder has its client.
  bool WaitConnected();

  // The now-playing file the feed tests watch.
  QString Feed() const { return dir_.filePath("np.xml"); }
  // Settings reaching the encoder and watching Feed() in layout `fileType`, RadioText on, plus
  // `general` lines and further `sections`; the main timer ticks only by hand.
  void StartOnFeed(int fileType, const QByteArray& general, const QByteArray& sections = {});
  // Writes the now-playing file with a time stamp of its own, as a new item would have.
  void WriteFeed(const QByteArray& bytes);

  // Main-timer ticks (ten a second); Seconds makes each tick the one-second step.
  void Ticks(int n);
  void Seconds(int n);

  // The bridge's clock stands at `when` from now on, and follows now_.
  void SetClock(const QDateTime& when);

  // The log's lines without their time stamps, empty lines left out.
  QStringList Log() const;

  QTemporaryDir dir_;
  QDateTime now_;
  SimEncoder encoder_;
  std::unique_ptr<TForm1> form_;

 private:
  int feedVersion_ = 0;
};
