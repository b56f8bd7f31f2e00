// The main timer. Every 100 ms: the instant PS auto-send label, clock time, the schedule's gate,
// the instant PS set or else the dynamic-PS step. Once a second: TA's time limit, the connection,
// the RadioText keep-alive and time on air, the UECP idle text. (The now-playing watch timer is in
// Unit1_NowPlaying.cpp.)
#include <QLabel>
#include <QScopedValueRollback>
#include <QThread>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeClock.h"
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/u_instmessage.h"

namespace {
// Each step runs on every tenth tick: the counter is set to the nine ticks between two steps.
constexpr int kTicksPerStep = 10;
constexpr int kTicksBetweenSteps = kTicksPerStep - 1;
constexpr quint32 kKeepAliveEvery = 10;
constexpr quint32 kUnlimitedJobRestart = 60;
constexpr int kIdleRtEvery = 30;
constexpr int kReconnectHoldOff = 30;
constexpr char kWaitingSync[] = "(waiting sync)";
}  // namespace

void TForm1::ThdtimerTimer() {
  // Waits inside a tick run the event loop; the timer must not start another tick meanwhile.
  if (inMainTick_) return;
  QScopedValueRollback<bool> inTick(inMainTick_, true);

  if (lbPSAutoSend->isHidden() == frm_instamessage->AutoPsSend())
    lbPSAutoSend->setVisible(frm_instamessage->AutoPsSend());

  // Clock time at second 59 of each minute (and at second 0 when second 59 was missed).
  if (Settings.SendCT) {
    const QDateTime now = bridgeclock::Now();
    if (now.time().second() % 59 != 0)
      CtSent = false;
    else if (!CtSent)
      CtSent = SendCT(now);
  }

  SchedulerGate = Settings.UseScheduler ? Scheduler->CheckState() : true;

  // While an instant PS set is being sent, the dynamic PS waits.
  const bool instantPs = frm_instamessage->HandleInstPs();
  if (!instantPs && Native->PsTickCounter > 0) {
    --Native->PsTickCounter;
  } else if (!instantPs) {
    Native->PsTickCounter = kTicksBetweenSteps;
    if (RtActive && Settings.SendRtToPSN) {
      if (!Settings.SyncStart || Native->SyncState == 2)
        HandlePs();
      else if (lbPS->text() != kWaitingSync)
        lbPS->setText(kWaitingSync);
    }
  }

  if (SecondTickCounter > 0) {
    --SecondTickCounter;
    return;
  }
  SecondTickCounter = kTicksBetweenSteps;

  // TA's time limit ends every TA, whatever switched it on, also with a limit of a second or less.
  if (TaCountdown > 0) --TaCountdown;
  if (TaOn && TaCountdown <= 1) SendTa(false);

  if (IPresetTime > 0) --IPresetTime;
  if (Vacomm1->Active()) {
    SetTrayImage(TrayImage() == 0 ? 1 : 0);
  } else {
    if (!ConfigurationVisible() && Vacomm1->CommOnIp() && IPresetTime == 0) {
      Vacomm1->Close();
      Vacomm1->Open();
      IPresetTime = kReconnectHoldOff;
    }
    SetTrayImage(2);
  }

  if (JobCountdown > 0) --JobCountdown;
  if (RtActive && JobCountdown % kKeepAliveEvery == 0) {
    Native->SendBareFrame(nativeframe::kKeepAlive);
    QThread::msleep(50);
    if (Settings.MaxJobTime == kNoJobTimeLimit) JobCountdown = kUnlimitedJobRestart;
  }

  if (RtActive) {
    IdleRtCountdown = kIdleRtEvery;
    if (JobCountdown == 1) {
      // The title's time on air is over.
      if (Settings.Use_UECP_protocol)
        Native->WhenFree([this] { SatRelay->StopHandleRT(*Vacomm1, Settings.RtextIdleString); });
      StopHandlePs();
      StopHandleRTplus();
    }
  } else if (IdleRtCountdown > 0) {
    --IdleRtCountdown;
  } else {
    IdleRtCountdown = kIdleRtEvery;
    if (Settings.Use_UECP_protocol)
      Native->WhenFree([this] { SatRelay->StopHandleRT(*Vacomm1, Settings.RtextIdleString); });
  }
}
