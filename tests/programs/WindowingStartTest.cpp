// Both programs started where no window can be opened (no X display set, one named that does not
// answer, a window platform Qt has no plugin for, one without a screen): each says so in one line
// and ends with 1, in place of Qt's advice on plugins and an abort. Qt's own options still act.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include <ostream>

#include "tests/common/TestSupport.h"

namespace {

struct Program {
  const char* name;
  const char* exe;
  const char* homeVariable;  // its settings folder
  const char* settingsFile;  // written at every start
};

void PrintTo(const Program& p, std::ostream* os) {
  *os << p.name;
}

const char kWaysToStart[] =
    "start it on an X11 desktop (on Wayland, through XWayland), with xvfb-run, or with "
    "QT_QPA_PLATFORM=offscreen\n";

class WindowingStart : public ::testing::TestWithParam<Program> {
 protected:
  // Starts the program with the windowing settings given alone (those of the test's own
  // environment removed), a settings folder and a runtime folder of its own.
  void Start(QProcess& p, const QStringList& settings, const QStringList& args = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
      env.remove(name);
    for (const QString& s : settings) env.insert(s.section('=', 0, 0), s.section('=', 1));
    env.insert(GetParam().homeVariable, home_.path());
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    p.setProcessEnvironment(env);
    p.start(GetParam().exe, args);
  }
  struct Outcome {
    int exitCode = -1;  // -1: did not end by itself
    QByteArray err;
  };
  Outcome Run(const QStringList& settings, const QStringList& args = {}) {
    QProcess p;
    Start(p, settings, args);
    Outcome o;
    // Generous: the program ends at once; only a program that would run on is stopped here.
    if (!p.waitForFinished(testsupport::kEventBoundMs)) {
      p.kill();
      p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
      o.exitCode = p.exitCode();
    }
    o.err = p.readAllStandardError();
    return o;
  }
  QByteArray Said(const char* what) const { return GetParam().name + QByteArray(what); }

  QTemporaryDir home_;
  QTemporaryDir runtime_;
};

// A display number that no X server here serves (none has its socket).
QString FreeDisplay() {
  int n = 4000;
  while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) ++n;
  return QStringLiteral(":%1").arg(n);
}

// Whether Qt's platform plugin of that file name ("libqwayland") is installed.
bool QtHasPlatformPlugin(const QString& file) {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  return !platforms.entryList({file + "*"}, QDir::Files).isEmpty();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, WindowingStart,
                         ::testing::Values(Program{"Vonabel", VONABEL_EXE, "VONABEL_HOME", "init.ini"},
                                           Program{"Tressik", TRESSIK_EXE, "TRESSIK_HOME", "tressik.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WindowingStart, WithoutAWindowSaysWhyInOneLineAndEnds) {
  const QString display = FreeDisplay();
  const struct {
    const char* what;
    QStringList settings;
    QStringList args;
    QByteArray said;
  } cases[] = {
      {"no display", {}, {}, Said(" needs an X display, and none is set (DISPLAY): ") + kWaysToStart},
      // A Wayland session without an X server of its own.
      {"Wayland alone",
       {"WAYLAND_DISPLAY=wayland-9", "XDG_SESSION_TYPE=wayland"},
       {},
       Said(" needs an X display, and none is set (DISPLAY): ") + kWaysToStart},
      // A stale DISPLAY, or ssh -X to a machine without X.
      {"display that does not answer",
       {"DISPLAY=" + display},
       {},
       Said(" cannot reach the X display \"") + display.toUtf8() + "\" (DISPLAY): " + kWaysToStart},
      {"display named by Qt's option",
       {},
       {"-display", display},
       Said(" cannot reach the X display \"") + display.toUtf8() + "\" (-display): " + kWaysToStart},
      // Qt takes its options with two dashes too.
      {"display named by Qt's option with two dashes",
       {},
       {"--display", display},
       Said(" cannot reach the X display \"") + display.toUtf8() + "\" (-display): " + kWaysToStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Run(c.settings, c.args);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err.toStdString(), c.said.toStdString());
  }
}

TEST_P(WindowingStart, PlatformWithoutItsPluginIsNamed) {
  if (QtHasPlatformPlugin("libqwayland")) GTEST_SKIP() << "Qt's Wayland plugin is installed here";
  const Outcome o = Run({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-9"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.err.toStdString(),
            Said(" cannot use the window platform \"wayland\" (QT_QPA_PLATFORM), for which Qt has no "
                 "plugin here: start it with QT_QPA_PLATFORM=xcb (X11; on Wayland, XWayland), with "
                 "xvfb-run, or with QT_QPA_PLATFORM=offscreen\n")
                .toStdString());
}

// A platform that starts without a screen fails only when the first window is made: the framebuffer
// platform where there is no framebuffer (here one named that does not exist, as on a machine
// without any).
TEST_P(WindowingStart, PlatformWithoutAScreenIsNamed) {
  if (!QtHasPlatformPlugin("libqlinuxfb"))
    GTEST_SKIP() << "Qt's framebuffer platform plugin is not installed here";
  const QString platform = "linuxfb:fb=" + home_.filePath("fb0");
  const struct {
    QStringList settings;
    QStringList args;
    const char* from;
  } cases[] = {
      {{"QT_QPA_PLATFORM=" + platform}, {}, "QT_QPA_PLATFORM"},
      {{}, {"-platform", platform}, "-platform"},
      {{}, {"--platform", platform}, "-platform"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    const Outcome o = Run(c.settings, c.args);
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err.toStdString(), (Said(" cannot open its window on the window platform \"") +
                                    platform.toUtf8() + "\" (" + c.from + "): " + kWaysToStart)
                                       .toStdString());
  }
}

// The programs read no arguments of their own, but Qt's options act: "-platform offscreen" runs
// without any display.
TEST_P(WindowingStart, QtsPlatformOptionActs) {
  QProcess p;
  Start(p, {}, {"-platform", "offscreen"});
  ASSERT_TRUE(p.waitForStarted());
  const QString settings = QDir(home_.path()).filePath(GetParam().settingsFile);
  // The settings file is written while the window is made.
  const bool started = testsupport::WaitUntil(
      [&] { return QFile::exists(settings) || p.state() == QProcess::NotRunning; }, 30000);
  ASSERT_TRUE(started && p.state() == QProcess::Running) << p.readAllStandardError().constData();
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(testsupport::kEventBoundMs));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}
