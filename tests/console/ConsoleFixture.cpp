#include "ConsoleFixture.h"

#include <QCoreApplication>
#include <QDir>

#include "TestSupport.h"

void ConsoleFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  QDir(dir_.path()).mkpath("comports");
  qputenv("VONABEL_HOME", dir_.path().toLocal8Bit());
  qputenv("COMPORTS_DIR", ComPorts().toLocal8Bit());
  qunsetenv("VONABEL_PASSCODE_KEY");
  QCoreApplication::setApplicationVersion("1.0.0.1");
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
  testsupport::Spin(20);
  return *form_;
}

QByteArray ConsoleFixture::Ini() const { return testsupport::ReadFile(IniPath()); }

void ConsoleFixture::WriteIni(const QByteArray& text) const { testsupport::WriteFile(IniPath(), text); }
