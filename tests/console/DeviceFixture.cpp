/*
 * Extends ConsoleFixture with a simulated device filled with a preset processor's items, the
 * operator's connect steps, and the exact framed requests the console sends. A connect step needs
 * form_, so StartConsole or Start must come first. The request builders are static, and their
 * results are compared with device.Commands() as they stand, in order.
 */
#include "tests/console/DeviceFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "console/core/device/MessageSet.h"
#include "device_comm/u_comm.h"
#include "tests/sim/SimDeviceData.h"
#include "widgets/RadioGroup.h"

void DeviceFixture::SetUp() {
  ConsoleFixture::SetUp();
  simdata::Fill(device, simdata::PresetProcessor().Bytes());
  // The device is the context, so the slot goes with it; skipUnanswered_ is read at each signal,
  // so a test can switch the skipping at any point.
  QObject::connect(&device, &SimDevice::commandUnanswered, &device, [this] {
    if (skipUnanswered_) SkipWait();
  });
}

TForm1& DeviceFixture::StartConsole() {
  TForm1& f = Start();
  // Set after the window exists, because the getter belongs to its State.
  f.State.Getter->SetItemWaitTimeMilliSecs(kWaitMs);
  f.State.Getter->SetItemSleepTimeAfterReadmS(kPauseMs);
  return f;
}

void DeviceFixture::EnterTcpConnection() {
  ASSERT_TRUE(device.Wire().ListenTcp());
  form_->pageGeneral->rbConnIntface->SetItemIndex(1);
  form_->pageGeneral->edIP->setText("127.0.0.1");
  form_->pageGeneral->seIpPort->setValue(device.Wire().Port());
}

void DeviceFixture::ConnectOnly() {
  ASSERT_NO_FATAL_FAILURE(EnterTcpConnection());
  form_->btConnectClick(nullptr);
  // The connect button's tag must be 1 after the click, or the test stops here.
  ASSERT_EQ(TagOf(form_->pageGeneral->btConnect), 1);
}

void DeviceFixture::ConnectAndRead() {
  ASSERT_NO_FATAL_FAILURE(EnterTcpConnection());
  form_->pageGeneral->btConnect->click();
}

void DeviceFixture::ConnectSerialAndRead() {
  ASSERT_TRUE(device.Wire().OpenPty(ComPorts() + "/COM7"));
  form_->pageGeneral->rbConnIntface->SetItemIndex(0);
  form_->pageGeneral->cbSerialPort->setCurrentIndex(6);
  form_->pageGeneral->btConnect->click();
}

TForm1& DeviceFixture::ReadModel(const simdata::InfoRecord& model, const QByteArray& setup) {
  device.SetItem(itInfo, 0, model.Bytes());
  // An empty setup falls back to the model's own setup record.
  device.SetItem(itSetup, 0, setup.isEmpty() ? simdata::SetupItemOf(model) : setup);
  TForm1& f = StartConsole();
  ConnectAndRead();
  EXPECT_TRUE(f.GotInfo());
  // Cleared after the read, so a test sees only the requests and dialogs that follow.
  device.ClearLog();
  dialogs_.clear();
  return f;
}

QByteArray DeviceFixture::LogIn(int passCode) {
  return FrameCommand(msgset::LogInBody(passCode));
}

QByteArray DeviceFixture::Read(int type, int index) {
  // The body is "01" followed by type and index as hex bytes; type 1 with index 3 gives "010103"
  // before framing.
  return FrameCommand("01" + HexByte(static_cast<quint8>(type)) + HexByte(static_cast<quint8>(index)));
}

QList<QByteArray> DeviceFixture::Reads(int type, int count) {
  QList<QByteArray> out;
  for (int i = 0; i < count; ++i) out << Read(type, i);
  return out;
}

QList<QByteArray> DeviceFixture::FullReadCoder(int passCode) {
  // The count is 2 (log-in and info), plus 72 list reads, plus flags, plus 20 presets, plus setup:
  // 96 requests in this order.
  return QList<QByteArray>{LogIn(passCode), Read(itInfo, 0)} + Reads(itAfList, 24) + Reads(itRadioText, 24) +
         Reads(itPsName, 24) + QList<QByteArray>{Read(itFlags, 0)} + Reads(itPreset, 20) +
         QList<QByteArray>{FrameCommand("01" + msgset::SetupReadArgs())};
}
