// The encoder's native protocol on the main window: the writer, the receive handler, the stop
// frame of RadioText, and TA.
#include <QLabel>

#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/T_Utils.h"
#include "rds_bridge/window/Unit1.h"
#include "rds_bridge/window/controls/StatusLamp.h"

void TForm1::VaComm1RxChar(QObject* sender, int count) {
  Native->VaComm1RxChar(sender, count);
}

void TForm1::Button4Click() {
  Native->SendTestPsJob();
}

void TForm1::StopHandleRTplus() {
  RtActive = false;
  rtRetry_ = false;
  lbRt->setText("No dynamic Radiotext now");
  AddLogLine(LogTimestamp() + " RT+ STOP");
  if (Settings.Use_Native_protocol) Native->SendBareFrame(nativeframe::kRtPlusStop);
  if (Settings.Use_UECP_protocol)
    Native->WhenFree([this] { SatRelay->StopHandleRT(*Vacomm1, Settings.RtextIdleString); });
}

void TForm1::SendTa(bool on) {
  if (!Vacomm1->Active()) return;
  const QByteArray payload = on ? nativeframe::kTaOn : nativeframe::kTaOff;
  // The pair holds the encoder for its second; when another job holds it, both frames follow
  // that job at once.
  TEncoderHold hold(*Native);
  for (int i = 0; i < 2; ++i) {
    if (hold.Acquired())
      Native->WriteCoderStr(FrameCommand(payload));
    else
      Native->SendBareFrame(payload);
    SetLampColor(ldTA, on ? lampcolor::kOrange : lampcolor::kOff);
    TaCountdown = on ? Settings.TAMaxDuration : 0;
    TaOn = on;
    if (hold.Acquired()) DelayWithMessages(500);
    // A switch the other way inside the wait (the schedule turning off) has the last word.
    if (TaOn != on) return;
  }
}
