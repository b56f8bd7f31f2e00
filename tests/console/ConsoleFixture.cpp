/*
 * Sets up each console test in its own temporary home, with the settings and COM port folders
 * pointed to by environment variables. Every message dialog goes to a recorder that answers with
 * answer_, and a halt only counts in halts_. Start creates and shows the window after SetUp.
 * TearDown resets form_ first, while the dialog hook and the variables are still in place.
 */
#include "tests/console/ConsoleFixture.h"

#include <QCoreApplication>
#include <QDir>

#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimDevice.h"

void ConsoleFixture::SetUp() {
  // A temporary folder that could not be made stops the test here, before any variable points at
  // it.
  ASSERT_TRUE(dir_.isValid());
  QDir(dir_.path()).mkpath("comports");
  qputenv("VONABEL_HOME", dir_.path().toLocal8Bit());
  qputenv("COMPORTS_DIR", ComPorts().toLocal8Bit());
  // Removed so a key set in the machine's environment is not read by the window.
  qunsetenv("VONABEL_PASSCODE_KEY");
  QCoreApplication::setApplicationVersion("1.0.0.1");
  // The answer is read each time a dialog is shown, so a test may change answer_ between steps.
  SetMessageDlgHook([this](const TMessageRequest& r) {
    dialogs_.append(r);
    return answer_;
  });
  TForm1::Halt = [this](int) { ++halts_; };
}

void ConsoleFixture::TearDown() {
  form_.reset();
  SetMessageDlgHook(nullptr);
  qunsetenv("VONABEL_HOME");
  qunsetenv("COMPORTS_DIR");
}

TForm1& ConsoleFixture::Start() {
  form_ = std::make_unique<TForm1>();
  form_->show();
  // Shown and given the focus, as at the program's start; later focus events are the test's.
  EXPECT_TRUE(testsupport::WaitUntil([this] { return form_->isActiveWindow(); }));
  return *form_;
}

QStringList ConsoleFixture::DialogTexts() const {
  QStringList texts;
  for (const TMessageRequest& r : dialogs_) texts << r.text;
  return texts;
}

QByteArray ConsoleFixture::Ini() const {
  return testsupport::ReadFile(IniPath());
}

void ConsoleFixture::WriteIni(const QByteArray& text) const {
  testsupport::WriteFile(IniPath(), text);
}

void ConsoleFixture::MakeQuickDevice(SimDevice& device) {
  QByteArray info(50, '\0');
  info[0] = info[1] = static_cast<char>(0xA5);
  info[2] = 1;                                         // family 1
  info[5] = 3, info[6] = 2, info[7] = 0, info[8] = 0;  // system firmware 3.2.0.0
  // The 11-byte name overwrites zeros in place, so the record keeps its 50 bytes.
  info.replace(35, 11, "AUDIO-PROC ");
  device.SetItem(itInfo, 0, info);
  QByteArray flags(38, '\0');
  // The checksum is taken over the zeroed record while its last byte is still zero, then stored in
  // that byte.
  flags[37] = static_cast<char>(BlockChecksum(flags));
  device.SetItem(itFlags, 0, flags);
  QByteArray setup(130, '\0');
  setup[129] = static_cast<char>(BlockChecksum(setup));
  device.SetItem(itSetup, 0, setup);
  device.SetPassCode(8162);
}
