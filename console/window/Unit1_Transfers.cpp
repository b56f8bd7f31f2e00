// What the window does around the transfers on the connection (TTransferScope), as their terms
// say: the polling timer held, the receive mode switched, the commands and the connection's own
// controls locked, each once from the first transfer that asks for it, and given back once after
// the last. A Connect pressed while a transfer runs opens the connection once the last transfer
// has ended, so that the new connection begins with the log-in and the read as on an idle
// console.
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "console/window/ConnectionPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "widgets/RadioGroup.h"

bool TForm1::TransferRunning() const {
  return Vacomm1->TransferRunning();
}

void TForm1::TransferEffect(TTransferEffect effect, bool holds) {
  switch (effect) {
    case TTransferEffect::Running:
      if (!holds) ConnectAfterTransfer();
      break;
    case TTransferEffect::Bound:
      break;
    case TTransferEffect::PollingHeld:
      // A window that is closing polls no more.
      if (holds)
        procTimer->stop();
      else if (!FClosing)
        procTimer->start();
      break;
    case TTransferEffect::AnswerMode:
    case TTransferEffect::BlockWriteMode:
      // Block-write mode while a running transfer asks for it; answer mode otherwise, and so after
      // every transfer that switched the mode.
      SetRxMode(!Vacomm1->TransferHolds(TTransferEffect::BlockWriteMode));
      break;
    case TTransferEffect::CommandsLocked:
      SetControlsEnabled(!holds);
      break;
    case TTransferEffect::ConnectionLocked:
      SetConnectionControlsEnabled(!holds);
      break;
  }
}

void TForm1::SetConnectDeferred(bool value) {
  connectDeferred_ = value;
  connectWaiting_->setVisible(value);
  pageGeneral->ShowConnected(TagOf(pageGeneral->btConnect) != 0, value);
}

void TForm1::ConnectAfterTransfer() {
  if (!connectDeferred_) return;
  // From the event loop, once the command that ran the transfer has returned, unless the Connect
  // has been taken back or a connection opened by other means meanwhile; a closing window opens
  // none.
  QTimer::singleShot(0, this, [this] {
    if (FClosing || !connectDeferred_) return;
    SetConnectDeferred(false);
    btConnectClick(pageGeneral->btConnect);
  });
}

void TForm1::SetConnectionControlsEnabled(bool value) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{menuBar(), pageGeneral->btConnect, pageGeneral->rbConnIntface})
    w->setEnabled(value);
}
