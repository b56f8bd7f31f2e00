// The simulated device, encoder and boot loader started by hand: a port that cannot be opened is
// named with the reason, and the program ends with a failure instead of the usage text.
#include <gtest/gtest.h>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <ostream>

#include "tests/common/TestSupport.h"

namespace {

struct Simulator {
  const char* name;
  const char* exe;
};

void PrintTo(const Simulator& s, std::ostream* os) {
  *os << s.name;
}

class SimulatorStart : public ::testing::TestWithParam<Simulator> {
 protected:
  // Runs the simulator; its exit code, standard output and standard error.
  struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
  };
  Outcome Run(const QStringList& args) {
    QProcess p;
    p.start(QString::fromUtf8(GetParam().exe), args);
    Outcome o;
    if (!p.waitForFinished(testsupport::kEventBoundMs)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "still running with " << qPrintable(args.join(' '));
      return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
  }
  void ExpectRefused(const Outcome& o, const QString& reason) {
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.out.isEmpty()) << qPrintable(o.out);
    EXPECT_TRUE(o.err.contains(reason)) << qPrintable(o.err);
    EXPECT_FALSE(o.err.contains("usage")) << qPrintable(o.err);
  }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, SimulatorStart,
                         ::testing::Values(Simulator{"simdevice", SIMDEVICE_EXE},
                                           Simulator{"simencoder", SIMENCODER_EXE},
                                           Simulator{"simbootloader", SIMBOOTLOADER_EXE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SimulatorStart, PortThatCannotBeOpenedIsNamedWithoutTheUsage) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  const QString port = QString::number(taken.serverPort());
  ExpectRefused(Run({"--tcp", port}), QStringLiteral("cannot listen on TCP 127.0.0.1:%1: ").arg(port) +
                                          "The bound address is already in use");

  // An address of the documentation range, which no interface of this machine has.
  ExpectRefused(Run({"--udp", "192.0.2.1:54000"}), "cannot bind UDP 192.0.2.1:54000: ");

  QTemporaryDir dir;
  const QString link = dir.filePath("missing/COM5");
  ExpectRefused(Run({"--pty", link}),
                QStringLiteral("cannot link the pseudo-terminal as %1: the folder %2 does not exist")
                    .arg(link, dir.filePath("missing")));
}
