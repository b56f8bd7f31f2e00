// What the window does around every transfer on the connection (TTransferScope), as the
// transfer's terms say: the polling timer held, the receive mode switched, the commands and the
// connection's own controls locked, and everything back after it. A Connect pressed while a
// transfer runs opens the connection once the last transfer has ended, so that the new connection
// begins with the log-in and the read as on an idle console.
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

void TForm1::TransferBegins(const TTransferTerms& terms) {
  if (terms.StopsPolling) procTimer->stop();
  if (terms.Mode != TTransferTerms::TRxMode::Keep) SetRxMode(terms.Mode == TTransferTerms::TRxMode::Answers);
  if (terms.Locks != TTransferTerms::TLocks::None) SetControlsEnabled(false);
  if (terms.Locks == TTransferTerms::TLocks::CommandsAndConnection) SetConnectionControlsEnabled(false);
}

void TForm1::TransferEnds(const TTransferTerms& terms) {
  if (terms.Locks == TTransferTerms::TLocks::CommandsAndConnection) SetConnectionControlsEnabled(true);
  if (terms.Locks != TTransferTerms::TLocks::None) SetControlsEnabled(true);
  if (terms.Mode != TTransferTerms::TRxMode::Keep) SetRxMode(true);
  if (terms.StopsPolling) procTimer->start();
  if (TransferRunning() || !connectDeferred_) return;
  connectDeferred_ = false;
  // From the event loop, once the command that ran the transfer has returned. A connection opened
  // meanwhile by other means is left as it is (pressed now, Connect would close it), and a closing
  // window opens none.
  QTimer::singleShot(0, this, [this] {
    if (!FClosing && TagOf(pageGeneral->btConnect) == 0) btConnectClick(pageGeneral->btConnect);
  });
}

void TForm1::SetConnectionControlsEnabled(bool value) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{menuBar(), pageGeneral->btConnect, pageGeneral->rbConnIntface})
    w->setEnabled(value);
}
