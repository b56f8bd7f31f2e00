#pragma once
// The console's window as a benchmark drives it: settings in a fresh folder, every dialog answered
// Yes and counted (a dialog means the run went wrong), no exit, and a connection over loopback TCP.
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>

#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "widgets/RadioGroup.h"

class TBenchConsole {
 public:
  TBenchConsole() {
    qputenv("VONABEL_HOME", home_.path().toLocal8Bit());
    SetMessageDlgHook([this](const TMessageRequest& r) {
      ++dialogs_;
      std::fprintf(stderr, "dialog: %s\n", qPrintable(r.text));
      return mrYes;
    });
    TForm1::Halt = [](int) {};
  }
  ~TBenchConsole() { SetMessageDlgHook(nullptr); }
  TBenchConsole(const TBenchConsole&) = delete;
  TBenchConsole& operator=(const TBenchConsole&) = delete;

  // Shows the window and connects it to 127.0.0.1:port.
  static void ConnectTcp(TForm1& form, int port) {
    form.show();
    form.pageGeneral->rbConnIntface->SetItemIndex(1);
    form.pageGeneral->edIP->setText("127.0.0.1");
    form.pageGeneral->seIpPort->setValue(port);
    form.btConnectClick(nullptr);
  }

  int Dialogs() const { return dialogs_; }

 private:
  QTemporaryDir home_;
  int dialogs_ = 0;
};
