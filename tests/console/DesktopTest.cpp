// The console as a program on a desktop with a window manager that frames its window (openbox on
// Xvfb): where its window comes back, how it fits the monitor it is moved onto, and the free area
// that a panel leaves.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "tests/common/TestSupport.h"
#include "tests/console/XDesktop.h"

#ifdef VONABEL_EXE
namespace {

std::string Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QStringList missing = XDesktop::MissingPrograms();
    if (!missing.isEmpty())
      GTEST_SKIP() << "no X server with a window manager here: " << missing.join(", ").toStdString()
                   << " not installed (scripts/install-packages.sh installs them)";
  }

  // The console started on the desktop: its window once the window manager shows it framed.
  XDesktop::Window StartConsole() {
    console_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS"}) env.remove(name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", desktop_.Display());
    env.insert("VONABEL_HOME", home_.path());
    console_->setProcessEnvironment(env);
    console_->setProcessChannelMode(QProcess::ForwardedChannels);
    console_->start(VONABEL_EXE, {});
    if (!console_->waitForStarted()) return 0;
    return desktop_.WaitForWindow(console_->processId());
  }

  // Closed by its close box: the console ends as it should.
  void CloseConsole(XDesktop::Window window) {
    desktop_.Close(window);
    ASSERT_TRUE(console_->waitForFinished(testsupport::kEventBoundMs));
    EXPECT_EQ(console_->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(console_->exitCode(), 0);
  }

  // `done()` comes, and holds once the console and the window manager have acted on everything
  // before (a window that came where it should and went on elsewhere would not do).
  bool Reaches(XDesktop::Window window, const std::function<bool()>& done) {
    return desktop_.WaitFor(done) && desktop_.Settle(window) && done();
  }

  QString IniPath() const { return QDir(home_.path()).filePath("init.ini"); }

  QTemporaryDir home_;
  XDesktop desktop_;
  std::unique_ptr<QProcess> console_;
};

// Closed and started again, three times over, the window comes back where it was: the close stores
// its frame's corner, and the start puts the frame's corner there. On the screen's top edge its
// title bar stays on the screen.
TEST_F(DesktopTest, TheWindowComesBackWhereItWasClosed) {
  ASSERT_TRUE(desktop_.Start(QSize(1920, 1080))) << desktop_.Error().toStdString();
  for (const QPoint at : {QPoint(300, 100), QPoint(0, 0)}) {
    const QByteArray stored =
        "[WindowPos]\r\nH=" + QByteArray::number(at.x()) + "\r\nV=" + QByteArray::number(at.y()) + "\r\n";
    ASSERT_TRUE(testsupport::WriteFile(IniPath(), stored));
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE(testing::Message() << "start " << start << " at " << at.x() << "," << at.y());
      const XDesktop::Window window = StartConsole();
      ASSERT_NE(window, 0u);
      ASSERT_TRUE(desktop_.Settle(window));
      EXPECT_EQ(desktop_.Frame(window).topLeft(), at) << Describe(desktop_.Frame(window));
      CloseConsole(window);
      const QByteArray ini = testsupport::ReadFile(IniPath());
      EXPECT_TRUE(ini.contains(stored)) << ini.toStdString();
    }
  }
}

// Two monitors side by side. Dropped onto the small one, the window fits it at once, where it was
// dropped (its pages scroll); dropped back on the large one, it shows the pages whole again,
// where it was dropped.
TEST_F(DesktopTest, MovedToAnotherMonitorTheWindowFitsItWhereItWasDropped) {
  const QRect large(0, 0, 1920, 1080);
  const QRect small(1920, 0, 1024, 500);
  ASSERT_TRUE(desktop_.Start(QSize(2944, 1080), {large, small})) << desktop_.Error().toStdString();
  ASSERT_TRUE(testsupport::WriteFile(IniPath(), "[WindowPos]\r\nH=300\r\nV=100\r\n"));
  const XDesktop::Window window = StartConsole();
  ASSERT_NE(window, 0u);
  const QSize whole = desktop_.Client(window).size();
  ASSERT_TRUE(large.contains(desktop_.Frame(window))) << Describe(desktop_.Frame(window));
  ASSERT_GT(desktop_.Frame(window).height(), small.height());

  desktop_.MoveFrame(window, small.topLeft());
  EXPECT_TRUE(Reaches(window, [&] {
    const QRect frame = desktop_.Frame(window);
    return frame.topLeft() == small.topLeft() && small.contains(frame);
  })) << Describe(desktop_.Frame(window));

  const QPoint dropped(300, 300);
  desktop_.MoveFrame(window, dropped);
  EXPECT_TRUE(Reaches(window, [&] {
    return desktop_.Frame(window).topLeft() == dropped && desktop_.Client(window).size() == whole;
  })) << Describe(desktop_.Frame(window));
  CloseConsole(window);
}

// A panel that appears along the bottom of a small screen, and then grows, takes room from the
// free area: the window fits what is left each time.
TEST_F(DesktopTest, APanelThatAppearsOrGrowsFitsTheWindowIntoTheFreeAreaLeft) {
  const QSize screen(1024, 600);
  ASSERT_TRUE(desktop_.Start(screen)) << desktop_.Error().toStdString();
  ASSERT_TRUE(testsupport::WriteFile(IniPath(), "[WindowPos]\r\nH=20\r\nV=20\r\n"));
  const XDesktop::Window window = StartConsole();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(QRect(QPoint(0, 0), screen).contains(desktop_.Frame(window)))
      << Describe(desktop_.Frame(window));
  for (const int panel : {100, 150}) {
    SCOPED_TRACE(testing::Message() << "panel " << panel << " high");
    const QRect free(QPoint(0, 0), screen - QSize(0, panel));
    desktop_.SetBottomPanel(panel);
    ASSERT_TRUE(desktop_.WaitFor([&] { return desktop_.WorkArea() == free; }))
        << Describe(desktop_.WorkArea());
    EXPECT_TRUE(Reaches(window, [&] { return free.contains(desktop_.Frame(window)); }))
        << Describe(desktop_.Frame(window));
  }
  CloseConsole(window);
}

}  // namespace
#endif
