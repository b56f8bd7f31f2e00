// The 10 ms polling timer: while the processor page is shown, the meter poll every 21 ticks and,
// on changeover models, the MPX, backup and PI polls with every third of them; the passcode
// keep-alive every 3001 ticks while a device is known and a passcode has been accepted. Nothing
// goes out while a transfer runs or the connection is in block-write mode: a poll frame must not
// enter another conversation.
#include <QScopedValueRollback>
#include <QTabWidget>

#include "console/core/device/MessageSet.h"
#include "console/window/ProcessorPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"

void TForm1::procTimerTimer() {
  // A tick must not run again from inside a wait it started.
  if (FInTimerTick) return;
  const QScopedValueRollback inTick(FInTimerTick, true);
  TPollGate gate;
  gate.ProcessorPageShown = pcRDS->currentWidget() == pgAudioProcessor;
  gate.GotInfo = GotInfo();
  gate.Active = Vacomm1->Active();
  gate.WriteBufFree = gate.Active ? Vacomm1->WriteBufFree() : 0;
  gate.ChangeOver = State.IsChangeOver();
  gate.PassCodeAccepted = State.AcceptedPassCode != -1;
  gate.Held = TransferRunning() || BlockWriteMode();
  const TPollSends sends = State.Polling.Tick(gate);
  if (sends.MeterPoll) Vacomm1->WriteText(FrameCommand(msgset::kMeterPollBody));
  if (sends.ChangeoverPolls) {
    for (const char* body :
         {msgset::kMpxLevelsPollBody, msgset::kBackupStatusPollBody, msgset::kReceivedPiPollBody})
      Vacomm1->WriteText(FrameCommand(body));
  }
  // A keep-alive that did not go has no answer to wait for.
  if (sends.KeepAlive && !SendKeepAlive()) State.Polling.KeepAliveAnswerTicks = 0;
}
