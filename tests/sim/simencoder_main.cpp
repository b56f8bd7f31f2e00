// The simulated RDS encoder, started by hand:
//   simencoder --tcp 54000              listen on TCP 127.0.0.1:54000
//   simencoder --udp 127.0.0.2:54000    answer UDP datagrams sent to that address
//   simencoder --pty /path/COM5         make a pseudo-terminal and link it there
// Options: --answer (a two-way encoder: job frames are answered), --try N (answer the Nth try),
// --delay MS, --pieces N, --sync-every S (send the sync pulse "*" every S seconds).
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include "tests/sim/SimEncoder.h"
#include "tests/sim/SimProgram.h"

namespace {

QByteArray Printable(const QByteArray& bytes) {
  QByteArray out;
  for (char c : bytes)
    out += (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) ? c : '.';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QuitOnTerminationSignals();
  SimEncoder encoder;
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  bool ok = false;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString v = i + 1 < args.size() ? args[i + 1] : QString();
    const SimTransport::WireOption wire = encoder.Wire().OpenFromOption(a, v, out, err);
    if (wire == SimTransport::WireOption::Failed) return 1;
    if (wire == SimTransport::WireOption::Opened) {
      ok = true;
      ++i;
    } else if (a == "--answer") {
      encoder.SetAnswering(true);
    } else if (a == "--try") {
      encoder.SetAnswerOnTry(v.toInt());
      ++i;
    } else if (a == "--delay") {
      encoder.SetAnswerDelayMs(v.toInt());
      ++i;
    } else if (a == "--pieces") {
      encoder.SetAnswerPieceSize(v.toInt());
      ++i;
    } else if (a == "--sync-every") {
      auto* timer = new QTimer(&app);
      QObject::connect(timer, &QTimer::timeout, &encoder, [&encoder] { encoder.SendSyncPulse(); });
      timer->start(v.toInt() * 1000);
      ++i;
    }
  }
  if (!ok) {
    out << "usage: simencoder --tcp PORT | --udp ADDR:PORT | --pty LINK [--answer] [--try N] "
           "[--delay MS] [--pieces N] [--sync-every S]"
        << Qt::endl;
    return 2;
  }
  QObject::connect(&encoder, &SimEncoder::frameReceived,
                   [&out](const QByteArray& p) { out << "<- [" << p << "]" << Qt::endl; });
  QObject::connect(&encoder, &SimEncoder::jobReceived, [&out](const SimEncoder::Job& job) {
    out << "   data " << job.data.toHex(' ').toUpper() << "  \"" << Printable(job.data) << "\"" << Qt::endl;
  });
  return app.exec();
}
