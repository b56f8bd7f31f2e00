// The clock-time job: the date and time plus OffsetMins, with the local time offset.
#include <QDateTime>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/ClockTime.h"
#include "rds_bridge/window/Unit1.h"

bool TForm1::SendCT(const QDateTime& now) {
  if (!Vacomm1->Active() || !Settings.Use_Native_protocol) return true;
  const std::optional<QByteArray> data =
      ClockTimeData(now, Settings.OffsetMins, Settings.OffsetSign, Settings.OffsetValue);
  if (!data) return true;
  TJob job;
  job.Payload = nativeframe::kClockTimeJob;
  job.TimeoutText = QStringLiteral("Timeout sending CT");
  job.Data = *data;
  job.RunningXorCheck = true;
  job.PauseBeforeData = true;
  return Native->SendJob(job) != TJobResult::Busy;
}
