// The simulated device, encoder and boot loader started by hand: a port that cannot be opened, an
// address that is none and a link path that names anything but a link are named with the reason,
// and the program ends with a failure instead of the usage text; a simulator that is stopped, or
// whose terminal closes, takes its pseudo-terminal's link with it, and nothing else.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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

TEST_P(SimulatorStart, AddressOrPortNumberThatIsNoneIsRefused) {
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
      // Never every address of the machine for a text that is none.
      {"--udp", "999.1.1.1:54011",
       "cannot bind UDP 999.1.1.1:54011: 999.1.1.1 is not an IP address (a host name is not looked up)"},
      {"--udp", "localhost:54013",
       "cannot bind UDP localhost:54013: localhost is not an IP address (a host name is not looked up)"},
      {"--udp", ":54000", "cannot bind UDP :54000: no address before the port number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ExpectRefused(Run({c.option, c.value}), c.said);
  }
}

// What a path names is the user's: only a symbolic link, one an earlier run left, is replaced.
TEST_P(SimulatorStart, TerminalLinkReplacesNothingButASymbolicLink) {
  QTemporaryDir dir;
  const QString file = dir.filePath("notes.txt");
  ASSERT_TRUE(testsupport::WriteFile(file, "kept\n"));
  const QString readOnly = dir.filePath("readonly.txt");
  ASSERT_TRUE(testsupport::WriteFile(readOnly, "kept too\n"));
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // A device node as /dev/ttyUSB0 is one; making one takes root, as the harm it prevents does.
  const QString device = dir.filePath("ttyUSB0");
  const bool hasDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  const struct {
    QString path;
    const char* is;
  } cases[] = {
      {file, "a file"}, {readOnly, "a file"}, {folder, "a folder"}, {pipe, "a pipe"}, {device, "a device"}};
  for (const auto& c : cases) {
    if (c.path == device && !hasDevice) continue;
    SCOPED_TRACE(c.is);
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(c.path).constData(), &before), 0);
    ExpectRefused(
        Run({"--pty", c.path}),
        QStringLiteral("cannot link the pseudo-terminal as %1: %1 is %2, and only a symbolic link (one "
                       "an earlier run left) is replaced\n")
            .arg(c.path, c.is));
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(c.path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  EXPECT_EQ(testsupport::ReadFile(file), "kept\n");
  EXPECT_EQ(testsupport::ReadFile(readOnly), "kept too\n");
}

// Closing the terminal a simulator runs in (SIGHUP) ends it as SIGTERM and Ctrl-C do; a stale link
// of an earlier run is replaced.
TEST_P(SimulatorStart, StoppedSimulatorRemovesItsTerminalLink) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    QTemporaryDir dir;
    const QString link = dir.filePath("COM5");
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), link));
    QProcess p;
    p.start(QString::fromUtf8(GetParam().exe), {"--pty", link});
    // The link is made before the simulator says it listens.
    ASSERT_TRUE(testsupport::WaitUntil([&p] { return p.canReadLine(); }));
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(QFileInfo(link).symLinkTarget().startsWith("/dev/pts/"))
        << qPrintable(QFileInfo(link).symLinkTarget());
    ::kill(static_cast<pid_t>(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(testsupport::kEventBoundMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
  }
}

// What takes the link's place while the simulator runs is no longer its link, and stays.
TEST_P(SimulatorStart, WhatTookTheLinksPlaceIsLeftAtTheEnd) {
  QTemporaryDir dir;
  const QString link = dir.filePath("COM5");
  QProcess p;
  p.start(QString::fromUtf8(GetParam().exe), {"--pty", link});
  ASSERT_TRUE(testsupport::WaitUntil([&p] { return p.canReadLine(); }));
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(testsupport::WriteFile(link, "notes\n"));
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(testsupport::kEventBoundMs));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_EQ(testsupport::ReadFile(link), "notes\n");
}
