// The simulated device, encoder and boot loader started by hand: a port that cannot be opened is
// named with the reason, and the program ends with a failure instead of the usage text; a
// simulator that is stopped takes its pseudo-terminal's link with it.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <signal.h>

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

TEST_P(SimulatorStart, PortNumberOutsideThePortRangeIsRefused) {
  const struct {
    const char* option;
    const char* value;
    const char* said;
  } cases[] = {
      {"--tcp", "70000", "cannot listen on TCP 127.0.0.1:70000: 70000 is not a port number (1 to 65535)"},
      {"--tcp", "0", "cannot listen on TCP 127.0.0.1:0: 0 is not a port number (1 to 65535)"},
      {"--tcp", "port", "cannot listen on TCP 127.0.0.1:port: port is not a port number (1 to 65535)"},
      {"--udp", "127.0.0.1:65536",
       "cannot bind UDP 127.0.0.1:65536: 65536 is not a port number (1 to 65535)"},
      {"--udp", "127.0.0.1", "cannot bind UDP 127.0.0.1: no port number after the address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ExpectRefused(Run({c.option, c.value}), c.said);
  }
}

TEST_P(SimulatorStart, StoppedSimulatorRemovesItsTerminalLink) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    QTemporaryDir dir;
    const QString link = dir.filePath("COM5");
    QProcess p;
    p.start(QString::fromUtf8(GetParam().exe), {"--pty", link});
    // The link is made before the simulator says it listens.
    ASSERT_TRUE(testsupport::WaitUntil([&p] { return p.canReadLine(); }));
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    ::kill(static_cast<pid_t>(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(testsupport::kEventBoundMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
  }
}
