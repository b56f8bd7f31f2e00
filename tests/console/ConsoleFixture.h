#pragma once
// A console main window (with its pages) in a settings folder of its own (VONABEL_HOME and COMPORTS_DIR
// inside a temporary folder), with every dialog answered by the test and the close kept from ending the test
// program.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "console/window/ConnectionPage.h"
#include "console/window/FirmwarePage.h"
#include "console/window/MessageDlg.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "console/window/controls/InputLabel.h"
#include "console/window/controls/LampShape.h"
#include "console/window/controls/TBarPbox.h"
#include "console/window/controls/Tscale.h"

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `device` a device the console reads in a moment: an audio processor of the first
  // family without RDS coder or presets, passcode 8162, with its flags and setup records.
  static void MakeQuickDevice(class SimDevice& device);

  // Creates (and shows) the window; init.ini may be written into Home() before.
  TForm1& Start();
  QString Home() const { return dir_.path(); }
  QString ComPorts() const { return dir_.path() + "/comports"; }
  QString IniPath() const { return dir_.path() + "/init.ini"; }
  QByteArray Ini() const;
  void WriteIni(const QByteArray& text) const;

  template <class T>
  T* Find(const char* name) const {
    T* w = form_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The texts of the dialogs shown so far, in order.
  QStringList DialogTexts() const;

  QTemporaryDir dir_;
  std::unique_ptr<TForm1> form_;
  QList<TMessageRequest> dialogs_;
  TModalResult answer_ = mrYes;
  int halts_ = 0;
};
