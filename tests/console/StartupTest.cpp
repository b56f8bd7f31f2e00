// The console's first start, its window and its close.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <sys/stat.h>

#include "ConsoleFixture.h"
#include "RadioGroup.h"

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
