// The dynamic PS on the main window: the engine's steps and its PS jobs on the encoder.
#include <QLabel>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "device_comm/IPSerComm.h"
#include "platform/Win1252.h"
#include "rds_bridge/window/Unit1.h"

namespace {

QString ExceptionClassName(const std::exception& e) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  const QString text = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
  std::free(name);
  return text;
}

}  // namespace

void TForm1::ClearHandlePs() {
  DynPs->ClearHandlePs(Settings);
}

void TForm1::StopHandlePs() {
  ClearHandlePs();
  if (Settings.Use_Native_protocol) Native->SendBareFrame(nativeframe::kPsStop);
}

void TForm1::StartHandlePs() {
  DynPs->StartHandlePs(Settings);
}

void TForm1::HandlePs() {
  // The step waits for the encoder rather than losing its words: the next second tries again.
  if (Native->Busy()) return;
  try {
    DynPs->HandlePs(Settings);
  } catch (const std::exception& e) {
    ResetAfterFailure(ExceptionClassName(e), QString::fromLocal8Bit(e.what()));
  }
}

bool TForm1::SendDynPS(const QByteArray& text, quint8 duration, quint8 flags) {
  if (!Vacomm1->Active() || !Settings.Use_Native_protocol) return false;
  const QByteArray ps = FormatPsText(text, Settings.SendUpperCase, Settings.CenterPSN);
  TJob job;
  job.Payload = nativeframe::kPsJob;
  job.TimeoutText = QStringLiteral("Timeout sending DynPS");
  job.Data = PsJobData(ps, duration, flags);
  job.OnAnswered = [this, shown = win1252::Decode(ps)] { lbPS->setText(shown); };
  return Native->SendJob(job) == TJobResult::Sent;
}
