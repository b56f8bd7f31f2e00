// The simulated boot loader, started by hand:
//   simbootloader --tcp 54000              listen on TCP 127.0.0.1:54000
//   simbootloader --pty /path/COM5         make a pseudo-terminal and link it there
// Options: --flash BYTES (main flash size, default 32768), --block N (block length, default 128),
//   --refuse ADDR (a refused byte address), --nak N (NAK the next N blocks), --silent,
//   --silent-after N (fall silent after N blocks), --baud B (pace the answers as a line of B baud),
//   --save FILE (write the main flash image there each time its application starts).
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include "tests/sim/SimBootloader.h"
#include "tests/sim/SimProgram.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QuitOnTerminationSignals();
  SimBootloader loader;
  QTextStream out(stdout);
  QTextStream err(stderr);
  QString saveTo;
  const QStringList args = app.arguments();
  bool ok = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = i + 1 < args.size() ? args[i + 1] : QString();
    const SimTransport::WireOption wire = loader.Wire().OpenFromOption(a, v, out, err);
    if (wire == SimTransport::WireOption::Failed) return 1;
    if (wire == SimTransport::WireOption::Opened) {
      ok = true;
      ++i;
    } else if (a == "--flash") {
      loader.SetFlash(SimBootloader::Main, v.toInt());
      ++i;
    } else if (a == "--block") {
      loader.Of(SimBootloader::Main).blockLength = v.toInt();
      loader.Of(SimBootloader::Subsys).blockLength = v.toInt();
      ++i;
    } else if (a == "--refuse") {
      loader.SetRefusedAddress(v.toLongLong(nullptr, 0));
      ++i;
    } else if (a == "--nak") {
      loader.SetNakBlocks(v.toInt());
      ++i;
    } else if (a == "--silent") {
      loader.SetSilent(true);
    } else if (a == "--silent-after") {
      loader.SetSilentAfterBlocks(v.toInt());
      ++i;
    } else if (a == "--baud") {
      loader.SetLineBaud(v.toInt());
      ++i;
    } else if (a == "--save") {
      saveTo = v;
      ++i;
    }
  }
  if (!ok) {
    out << "usage: simbootloader --tcp PORT | --udp ADDR:PORT | --pty LINK [--flash BYTES] [--block N] "
           "[--refuse ADDR] [--nak N] [--silent] [--silent-after N] [--baud B] [--save FILE]"
        << Qt::endl;
    return 2;
  }
  QObject::connect(&loader, &SimBootloader::resetReceived,
                   [&out](const QByteArray& body) { out << "<- reset [" << body << "]" << Qt::endl; });
  QObject::connect(&loader, &SimBootloader::applicationStarted, [&](int target) {
    const SimBootloader::Chip& chip = loader.Of(static_cast<SimBootloader::Target>(target));
    out << "application started on " << (target == SimBootloader::Main ? "main" : "subsystem") << ": "
        << chip.blocksWritten << " blocks written since start, " << chip.erases << " erases" << Qt::endl;
    if (target == SimBootloader::Main && !saveTo.isEmpty()) {
      QFile f(saveTo);
      if (f.open(QIODevice::WriteOnly)) f.write(chip.flash);
    }
  });
  return app.exec();
}
