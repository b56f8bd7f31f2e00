// The console's first start, its window and its close.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>

#include "console/window/controls/StringGrid.h"
#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "widgets/RadioGroup.h"

TEST_F(ConsoleFixture, FirstStartWritesOptionKeysAndShowsDefaults) {
  TForm1& f = Start();
  EXPECT_EQ(Ini(),
            "[General]\r\nEnableMulticoder=0\r\nEnableStereocoder=0\r\nAsciiSafe=1\r\nAllow_875_AF=0\r\n"
            "US_PTY=0\r\nPassCode=d7d7aefc\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(IniPath().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Find<TRadioGroup>("rbConnIntface")->ItemIndex(), 0);
  EXPECT_EQ(Find<QComboBox>("cbSerialPort")->currentIndex(), 0);
  EXPECT_EQ(Find<QSpinBox>("seIpPort")->value(), 54000);
  EXPECT_EQ(Find<QLineEdit>("edPassCode")->text(), "8162");
  EXPECT_EQ(f.windowTitle(), "Vonabel  Ver. 1.0.0.1");
}

TEST_F(ConsoleFixture, WindowHasItsPagesAndHidesTheFirmwarePage) {
  TForm1& f = Start();
  auto* pages = Find<QTabWidget>("pcRDS");
  ASSERT_EQ(pages->count(), 4);
  const char* names[] = {"pageGeneral", "pgAudioProcessor", "pageRDSGen", "pageUpdate"};
  const char* captions[] = {"Connection", "Processor Params", "RDS Generator", "Firmware Update"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
    EXPECT_EQ(pages->tabText(i), captions[i]);
  }
  EXPECT_TRUE(pages->isTabVisible(0));
  EXPECT_FALSE(pages->isTabVisible(3));
  EXPECT_FALSE(pages->isTabVisible(2)) << "no device known yet";
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_FALSE(f.btPassCodeMnu->isVisible());
  EXPECT_TRUE(f.btMnuAbort->isVisible());
  EXPECT_EQ(f.sBarProgress->value(), 0);
  EXPECT_TRUE(f.procTimer->isActive());
  // A window of fixed size: the designed client area under the menu bar, or larger where the
  // pages need the room (PageLayoutTest).
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.size(), f.minimumSize());
  EXPECT_GE(f.width(), TForm1::kClientWidth);
  EXPECT_GE(f.height(), TForm1::kClientHeight + f.menuBar()->height());
}

TEST_F(ConsoleFixture, ListsFollowTheOptions) {
  struct Case {
    QByteArray options;
    const char* firstPty;
    const char* lastPty;
    double lowestAf;
  };
  const Case cases[] = {
      {"US_PTY=0\r\nAllow_875_AF=0\r\n", "00: Not classified", "31: Alarm", 87.6},
      {"US_PTY=1\r\nAllow_875_AF=1\r\n", "00: Not Classified", "31: Emergency", 87.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.toStdString());
    WriteIni("[General]\r\n" + c.options);
    TForm1& f = Start();
    auto* pty = Find<QComboBox>("cbPTY");
    ASSERT_EQ(pty->count(), 32);
    EXPECT_EQ(pty->itemText(0), c.firstPty);
    EXPECT_EQ(pty->itemText(31), c.lastPty);
    EXPECT_EQ(pty->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(f.State.LowestAfFreq, c.lowestAf);
    // The frequency editor takes numbers; the range is the cell check's (the AF page's tests).
    EXPECT_EQ(f.pageRDSGen->grAFS->EditorType(1, 1), TStringGrid::TEditorType::edFloat);
    form_.reset();
  }
}

TEST_F(ConsoleFixture, CountryListIsSortedWithTheEmptyEntryFirst) {
  Start();
  auto* countries = Find<QComboBox>("cbCountryCode");
  ASSERT_EQ(countries->count(), 240);
  EXPECT_EQ(countries->itemText(0), "");
  EXPECT_EQ(countries->itemData(0).toInt(), 0);
  EXPECT_EQ(countries->currentIndex(), 0);
  const int germany = countries->findText("Germany");
  ASSERT_GE(germany, 0);
  EXPECT_EQ(countries->itemData(germany).toInt(), 0xD);
  EXPECT_EQ(countries->itemData(countries->findText("Yemen")).toInt(), 0xB);
  for (int i = 2; i < countries->count(); ++i)
    EXPECT_LE(QString::compare(countries->itemText(i - 1), countries->itemText(i), Qt::CaseInsensitive), 0)
        << i;
}

TEST_F(ConsoleFixture, GridsAndAfListsAreLabelled) {
  TForm1& f = Start();
  EXPECT_EQ(f.pageRDSGen->grPS->RowCount(), 25);
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(0, 1), "PS1");
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(0, 24), "PS24");
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(2, 24), "0");
  EXPECT_EQ(f.pageRDSGen->grPS->MaxEditLength(), 8);
  EXPECT_EQ(f.pageRDSGen->grRT->Cells(0, 24), "Rt24");
  EXPECT_EQ(f.pageRDSGen->grRT->MaxEditLength(), 64);
  EXPECT_EQ(f.pageRDSGen->grAFS->RowCount(), 26);
  EXPECT_EQ(f.pageRDSGen->grAFS->Cells(0, 25), "AF 25");
  EXPECT_EQ(f.pageRDSGen->grAFS->Cells(1, 0), "Freq");
  EXPECT_EQ(f.pageRDSGen->lbLists->count(), 24);
  EXPECT_EQ(f.pageRDSGen->lbLists->item(23)->text(), "Af list 24");
  EXPECT_EQ(f.pageRDSGen->lbLists->item(23)->data(Qt::UserRole).toInt(), 23);
  EXPECT_EQ(f.pageRDSGen->lbLists->currentRow(), 0);
}

// Activation is the first showing and a return from another of the program's own non-modal
// windows; a return from a dialog keeps the title and the device view.
TEST_F(ConsoleFixture, ActivationOnlyFromOwnNonModalWindows) {
  TForm1& f = Start();
  ASSERT_EQ(f.windowTitle(), "Vonabel  Ver. 1.0.0.1");
  f.setWindowTitle("kept");

  // A dialog the program keeps, shown modally and closed again, hands the focus back.
  QDialog dialog(&f);
  QTimer::singleShot(50, &dialog, &QDialog::accept);
  dialog.exec();
  f.activateWindow();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return f.isActiveWindow(); }));
  testsupport::Spin(20);
  EXPECT_EQ(f.windowTitle(), "kept") << "after a dialog";

  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return other.isActiveWindow(); }));
  f.activateWindow();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return f.isActiveWindow(); }));
  testsupport::Spin(20);
  EXPECT_EQ(f.windowTitle(), "Vonabel  Ver. 1.0.0.1") << "after another window of the program";
}

#ifdef VONABEL_EXE
// A service stop (SIGTERM) or Ctrl-C (SIGINT) closes the console as its window's close does: the
// settings are written and the program exits with 0.
TEST(Program, ClosesInOrderOnSigtermAndSigint) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    QTemporaryDir home;
    const QString ini = QDir(home.path()).filePath("init.ini");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VONABEL_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(VONABEL_EXE, {});
    ASSERT_TRUE(program.waitForStarted());
    // The start writes the option keys while the window is made; the close adds the connection,
    // and no window position: nobody saw the window, and a later start on a screen would take it.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return QFile::exists(ini); }));
    ASSERT_FALSE(testsupport::ReadFile(ini).contains("CommInterface="));
    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(testsupport::kEventBoundMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray written = testsupport::ReadFile(ini);
    EXPECT_TRUE(written.contains("\r\nCommInterface=0\r\n")) << written.toStdString();
    EXPECT_FALSE(written.contains("[WindowPos]")) << written.toStdString();
  }
}

namespace {
// Runs the started console until it says that its settings will not be kept, then closes it with
// SIGTERM; `err` gets all it wrote on the standard error, which must say it once only.
void CloseOnceUnkeptSaid(QProcess& program, QString& err) {
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    err += QString::fromLocal8Bit(program.readAllStandardError());
    return err.contains("will not be kept") || program.state() == QProcess::NotRunning;
  }));
  ASSERT_EQ(program.state(), QProcess::Running) << qPrintable(err);
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(testsupport::kEventBoundMs));
  err += QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(err.count("will not be kept"), 1) << qPrintable(err);
}
}  // namespace

// Where its settings folder cannot be written, the console says so once, naming the file it
// tried, or the folder it could not make, and why, and runs on; its close, which writes the
// settings again, says nothing more.
TEST(Program, SettingsThatCannotBeKeptAreSaidOnce) {
  QTemporaryDir scratch;
  const QDir dir(scratch.path());
  ASSERT_TRUE(dir.mkdir("readonly") && dir.mkdir("home") && dir.mkdir("bin"));
  ASSERT_TRUE(testsupport::WriteFile(dir.filePath("plain"), ""));
  // A copy of the program in a folder it cannot write, so that it looks for a folder in the home.
  const QString copy = dir.filePath("bin/Vonabel");
  ASSERT_TRUE(QFile::copy(VONABEL_EXE, copy));
  for (const char* folder : {"readonly", "home", "bin"})
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(folder)).constData(), 0555), 0);
  const struct {
    const char* what;
    QString exe;
    QString variable;
    QString value;
    QString tried;
    QString said;
  } cases[] = {
      {"read-only VONABEL_HOME", VONABEL_EXE, "VONABEL_HOME", dir.filePath("readonly"),
       dir.filePath("readonly/init.ini"),
       "Settings will not be kept: " + dir.filePath("readonly/init.ini") +
           " could not be written (Permission denied)\n"},
      {"VONABEL_HOME below a file", VONABEL_EXE, "VONABEL_HOME", dir.filePath("plain/settings"),
       dir.filePath("plain/settings/init.ini"),
       "Settings will not be kept: the folder " + dir.filePath("plain/settings") +
           " could not be made (Not a directory)\n"},
      // As HOME=/ for a user, with the program where it cannot keep its settings.
      {"read-only home, program folder not writable", copy, "HOME", dir.filePath("home"),
       dir.filePath("home/.config/Vonabel/init.ini"),
       "Settings will not be kept: the folder " + dir.filePath("home/.config/Vonabel") +
           " could not be made (Permission denied)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"VONABEL_HOME", "XDG_CONFIG_HOME"}) env.remove(name);
    env.insert(c.variable, c.value);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    testsupport::BindPermissions(program);
    program.start(c.exe, {});
    ASSERT_TRUE(program.waitForStarted());
    QString err;
    // The start writes the option keys into the new file, which fails.
    ASSERT_NO_FATAL_FAILURE(CloseOnceUnkeptSaid(program, err));
    EXPECT_TRUE(err.contains(c.said)) << qPrintable(err);
    EXPECT_FALSE(QFile::exists(c.tried));
  }
  for (const char* folder : {"readonly", "home", "bin"})
    ::chmod(QFile::encodeName(dir.filePath(folder)).constData(), 0755);
}

// On a full disk neither the start's write-back nor the close's save costs the operator a byte of
// init.ini (comment, options, passcode); the console says once why it keeps nothing and ends
// as usual.
TEST(Program, FullDiskLeavesInitIniAsItWas) {
  QTemporaryDir home;
  const QString ini = QDir(home.path()).filePath("init.ini");
  const QByteArray held =
      "; studio 2\r\n[General]\r\nIpAddress=10.0.0.7\r\nIpPort=54000\r\nCommInterface=1\r\nAsciiSafe=0\r\n"
      "PassCode=ded4abfa\r\n";
  ASSERT_TRUE(testsupport::WriteFile(ini, held));
  ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VONABEL_HOME", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  // No file grows past what init.ini holds: the keys the start writes back do not fit.
  testsupport::LimitFileSize(program, held.size());
  program.start(VONABEL_EXE, {});
  ASSERT_TRUE(program.waitForStarted());
  QString err;
  ASSERT_NO_FATAL_FAILURE(CloseOnceUnkeptSaid(program, err));
  EXPECT_TRUE(err.contains("Settings will not be kept: " + ini + " could not be written (File too large)\n"))
      << qPrintable(err);
  EXPECT_EQ(testsupport::ReadFile(ini), held);
  EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"init.ini"});
}
#endif
