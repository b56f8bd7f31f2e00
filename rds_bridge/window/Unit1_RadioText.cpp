// RadioText and RT+ on the encoder: UECP first when on, then the native RadioText job; and the
// full reset after a failure.
#include <QLabel>
#include <QThread>

#include "device_comm/IPSerComm.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/RadioText.h"
#include "rds_bridge/core/T_Utils.h"
#include "rds_bridge/window/Unit1.h"

namespace {
constexpr quint32 kUecpAnswerWaitMs = 1000;
}  // namespace

TForm1::TRadioTextResult TForm1::SendRadioText() {
  if (!Vacomm1->Active()) return rtFailed;
  // The toggle changes only with a RadioText that reaches the encoder, so receivers see every
  // new item as new.
  bool toggle = RtPlusToggle;
  const std::optional<TRadioTextJob> text =
      BuildRadioText(LastArtist.toLatin1(), LastTitle.toLatin1(), Settings.Prefix, Settings.Separator,
                     Settings.SendUpperCase, toggle);
  if (!text) return rtNotSent;
  if (Native->Busy()) return rtEncoderBusy;

  if (Settings.Use_UECP_protocol) {
    // The encoder is held for the second after the UECP frame, so no job lands inside it; a frame
    // that did not go has no answer to wait for.
    TEncoderHold hold(*Native);
    if (SatRelay->Send_RT(*Vacomm1, win1252::Decode(text->Text))) {
      Native->AnswerFlag = false;
      WaitWithMessages(kUecpAnswerWaitMs, Native->AnswerFlag);
    }
  }
  // A stop inside the wait (the schedule turning off) has sent its stop frames: nothing of this
  // RadioText goes after them.
  if (!Settings.Use_Native_protocol || !RtActive) return rtNotSent;

  TJob job;
  job.Payload = nativeframe::kRadioTextJob;
  job.TimeoutText = QStringLiteral("Timeout sending RT");
  job.Data = RadioTextDataBlock(*text);
  job.RunningXorCheck = true;
  job.StillWanted = [this] { return RtActive; };
  job.OnAnswered = [this, shown = win1252::Decode(text->Text)] { lbRt->setText(shown); };
  switch (Native->SendJob(job)) {
    case TJobResult::Sent:
      RtPlusToggle = toggle;
      return rtSent;
    case TJobResult::Busy:
      return rtEncoderBusy;
    case TJobResult::Withdrawn:
      return rtNotSent;
    case TJobResult::PortDown:
    case TJobResult::TimedOut:
      break;
  }
  return rtFailed;
}

void TForm1::ResetAfterRtStop() {
  RtActive = false;
  JobCountdown = 0;
  LastArtist.clear();
  LastTitle.clear();
  LastCommands.clear();
  StopHandleRTplus();
  QThread::msleep(50);
  StopHandlePs();
}

void TForm1::ResetAfterFailure(const QString& className, const QString& message) {
  AddLogLine(LogTimestamp() + className + "raised " + message);
  ResetAfterRtStop();
}
