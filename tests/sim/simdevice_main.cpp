// The simulated processor, started by hand:
//   simdevice --tcp 54000              listen on TCP 127.0.0.1:54000
//   simdevice --udp 127.0.0.2:54000    answer UDP datagrams sent to that address
//   simdevice --pty /path/COM5         make a pseudo-terminal and link it there
// Options: --passcode 1234, --silent, --delay MS, --pieces N,
//   --model processor|changeover|delay|coder|older (default processor),
//   --nak-item TYPE:INDEX (every block written to that item is refused, e.g. 2:2 for PS 3),
//   --moving (every meter poll answered with moving levels; give it after --model).
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "device_comm/u_comm.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"
#include "tests/sim/SimProgram.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QuitOnTerminationSignals();
  SimDevice device;
  simdata::Fill(device, simdata::PresetProcessor().Bytes());
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  bool ok = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = i + 1 < args.size() ? args[i + 1] : QString();
    const SimTransport::WireOption wire = device.Wire().OpenFromOption(a, v, out, err);
    if (wire == SimTransport::WireOption::Failed) return 1;
    if (wire == SimTransport::WireOption::Opened) {
      ok = true;
      ++i;
    } else if (a == "--passcode") {
      device.SetPassCode(v.toInt());
      ++i;
    } else if (a == "--silent") {
      device.SetSilent(true);
    } else if (a == "--delay") {
      device.SetAnswerDelayMs(v.toInt());
      ++i;
    } else if (a == "--model") {
      if (v == "changeover") simdata::Fill(device, simdata::ChangeoverMpx().Bytes());
      if (v == "delay") simdata::Fill(device, simdata::ChangeoverDelay().Bytes());
      if (v == "coder") simdata::Fill(device, simdata::CoderOnly().Bytes());
      if (v == "older") simdata::Fill(device, simdata::OlderInfoRecord("vx-proc 2", 0x0131AD21));
      ++i;
    } else if (a == "--moving") {
      simdata::MoveMeters(device, simdata::MeterModelOf(device.Item(itInfo, 0)));
    } else if (a == "--pieces") {
      device.SetAnswerPieceSize(v.toInt());
      ++i;
    } else if (a == "--nak-item") {
      const QStringList item = v.split(':');
      if (item.size() == 2) device.SetNakItem(item[0].toInt(), item[1].toInt());
      ++i;
    }
  }
  if (!ok) {
    out << "usage: simdevice --tcp PORT | --udp ADDR:PORT | --pty LINK [--passcode N] [--silent] "
           "[--delay MS] [--pieces N] [--model processor|changeover|delay|coder|older] "
           "[--nak-item TYPE:INDEX] [--moving]"
        << Qt::endl;
    return 2;
  }
  QObject::connect(&device, &SimDevice::commandReceived,
                   [&out](const QByteArray& f) { out << "<- " << f << Qt::endl; });
  return app.exec();
}
