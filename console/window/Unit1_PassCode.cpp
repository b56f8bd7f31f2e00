// The passcode: the log-in before every information read, the keep-alive, and the operator's
// three-step passcode change (log in, write the new code, log in with it). The device's answers
// are decoded by the receive-flag handler while the change waits.
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "console/core/device/MessageSet.h"
#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"
#include "platform/MessageLoop.h"

namespace {

std::optional<int> NumberIn(const QLineEdit* edit) {
  bool ok = false;
  const int n = edit->text().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

void TForm1::SendPassCode(int code) {
  const QLineEdit* typedCode = pageGeneral->edPassCode;
  if (typedCode->text().isEmpty() || !Vacomm1->Active()) return;
  if (code == -1) {
    const std::optional<int> typed = NumberIn(typedCode);
    if (!typed) return;
    code = *typed;
  }
  Vacomm1->WriteText(FrameCommand(msgset::LogInBody(code)));
}

bool TForm1::SendKeepAlive() {
  return Vacomm1->Active() && Vacomm1->WriteText(FrameCommand(msgset::kKeepAliveBody));
}

void TForm1::mnuChangePasscodeClick(QObject*) {
  if (!Vacomm1->Active() || TransferRunning()) return;
  // The device's answers go to the decoder, which tells the change about them.
  const TTransferScope transfer(*Vacomm1, {.Mode = TTransferTerms::TRxMode::Answers});
  auto clearStatus = qScopeGuard([this] { sBarText->clear(); });
  const auto warn = [this](const char* text) {
    MessageDlg(this, QLatin1String(text), TMsgDlgType::mtWarning, mbOK);
  };
  // The change's waits end with the connection it began on: nothing can answer any more.
  const auto answeredOrLost = [this](const std::function<bool()>& answered) {
    return [this, answered] { return answered() || Vacomm1->TransferConnectionLost(); };
  };
  // Sends a passcode command and waits for any passcode answer; false when none came.
  const auto exchange = [this, answeredOrLost](const char* status, const QByteArray& body) {
    sBarText->setText(QLatin1String(status));
    State.PassCodeAnswered = false;
    // A command that cannot be written gets no answer, and none is waited for.
    if (!Vacomm1->WriteText(FrameCommand(body))) return false;
    msgloop::PumpFor(static_cast<quint32>(PassCodeWaitMs),
                     answeredOrLost([this] { return State.PassCodeAnswered; }));
    return State.PassCodeAnswered;
  };

  if (MessageDlg(this,
                 QStringLiteral("This procedure will change your current pass code.\r\nReally continue?"),
                 TMsgDlgType::mtWarning, mbYes | mbNo) == mrNo)
    return;
  // A field that does not hold a number ends the change without a message.
  const TConnectionPage& page = *pageGeneral;
  const std::optional<int> newCode = NumberIn(page.edNewCode);
  const std::optional<int> confirmation = NumberIn(page.edConfirmNewCode);
  if (!newCode || !confirmation) return;
  if (*newCode != *confirmation) return warn("New passcode does not match confirmation code");
  const std::optional<int> current = NumberIn(page.edPassCode);
  if (!current) return;
  if (*newCode == *current &&
      MessageDlg(this, QStringLiteral("New passcode is the same as the old one.\r\nContinue?"),
                 TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo)
    return;

  // A keep-alive sent just before may not have been answered yet: its answer must come in, or be
  // given up, before the log-in's is awaited.
  if (State.Polling.AwaitsKeepAliveAnswer())
    msgloop::PumpFor(static_cast<quint32>(PassCodeWaitMs),
                     answeredOrLost([this] { return !State.Polling.AwaitsKeepAliveAnswer(); }));
  State.Polling.KeepAliveAnswerTicks = 0;

  Vacomm1->ReadText();
  Vacomm1->SetEventChar('>');
  Vacomm1->PurgeReadWrite();

  if (!exchange("Logging in", msgset::LogInBody(*current))) return warn("No answer");
  if (State.PassCodeResult[0] != 0) {
    // The decoder has told the operator and forgotten the device; the status text stays.
    clearStatus.dismiss();
    return;
  }
  if (!exchange("Writing new code", msgset::NewPassCodeBody(*newCode)))
    return warn("No answer sending new passcode");
  if (!exchange("Testing new code", msgset::LogInBody(*newCode)))
    return warn("No answer testing new passcode");
  if (State.PassCodeResult[0] != 0) {
    MessageDlg(this, QStringLiteral("Passcode change failed"), TMsgDlgType::mtError, mbOK);
    return;
  }
  page.edPassCode->setText(page.edNewCode->text());
  MessageDlg(this, QStringLiteral("Passcode changed successfully"), TMsgDlgType::mtInformation, mbOK);
}
