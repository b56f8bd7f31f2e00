// The system file and single presets through the System and Processor menus, on a console that has
// read the simulated device: round trips byte for byte against the hand-written files, the version
// question, hostile and unreadable files that change nothing, failed saves that keep the old file,
// a loaded preset put on air and a preset saved from its menu entry.
#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include <cstring>

#include "console/core/FileTypes.h"
#include "console/core/processor/PresetFile.h"
#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/console/SettingsFileFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

simdata::InfoRecord StereoPresetProcessor() {
  simdata::InfoRecord r = simdata::PresetProcessor();
  r.features = 0x41;
  return r;
}

simdata::InfoRecord OlderCoder() {
  simdata::InfoRecord r = simdata::CoderOnly();
  r.systemFw = {3, 1, 0, 3};
  return r;
}

class SetupFilesMenuTest : public DeviceFixture {
 protected:
  TForm1& ReadModelWithDialogs(const simdata::InfoRecord& model, const QByteArray& setup = {}) {
    TForm1& f = ReadModel(model, setup);
    // The dialogs answer with the next path given, and remember what they offered.
    f.OpenDialog1 = [this](const TFileKind& type) {
      offered_ << QLatin1String(type.Extension);
      return nextPath_;
    };
    f.SaveDialog1 = [this](const TFileKind& type, const QString& proposedName) {
      offered_ << QLatin1String(type.Extension) + QLatin1Char(':') + proposedName;
      return nextPath_;
    };
    return f;
  }
  // A hand-written system file's text as the console of this version would have written it.
  static QByteArray OfThisVersion(const TForm1& f, QByteArray text) {
    return text.replace(
        "SYS_MAJ=1\r\nSYS_MIN=0",
        QStringLiteral("SYS_MAJ=%1\r\nSYS_MIN=%2").arg(f.State.SYS_MAJ).arg(f.State.SYS_MIN).toLatin1());
  }
  QString SystemFileOfThisVersion(const TForm1& f, const char* fixture) {
    const QString path = files_.filePath(QLatin1String(fixture));
    EXPECT_TRUE(WriteFile(path, OfThisVersion(f, ReadFile(FixturePath(fixture)))));
    return path;
  }

  QTemporaryDir files_;
  QString nextPath_;
  QStringList offered_;
};

TEST_F(SetupFilesMenuTest, SystemFilesLoadOntoThePageAndSaveBackByteForByte) {
  struct Case {
    const char* fixture;
    simdata::InfoRecord model;
    QByteArray setup;
  };
  // The delay model does not take the MPX limiter keys: its byte 101 holds what the file says.
  QByteArray delaySetup = simdata::SetupItemOf(simdata::ChangeoverDelay());
  delaySetup[101] = static_cast<char>(-18);
  const Case cases[] = {{"system_preset_model.kvansys", StereoPresetProcessor(), {}},
                        {"system_delay_model.kvansys", simdata::ChangeoverDelay(), delaySetup},
                        {"system_coder_model.kvansys", OlderCoder(), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TForm1& f = ReadModelWithDialogs(c.model, c.setup);
    nextPath_ = SystemFileOfThisVersion(f, c.fixture);
    f.btLoadSysConfig->trigger();
    EXPECT_TRUE(dialogs_.isEmpty());
    EXPECT_TRUE(device.Commands().isEmpty());  // nothing is sent until "Update"

    nextPath_ = files_.filePath("saved.kvansys");
    f.btSaveSysconfig->trigger();
    EXPECT_TRUE(dialogs_.isEmpty());
    EXPECT_EQ(ReadFile(nextPath_), ReadFile(files_.filePath(QLatin1String(c.fixture))));
    EXPECT_EQ(offered_, (QStringList{"kvansys", "kvansys:"}));
    offered_.clear();
    QFile::remove(nextPath_);
    form_.reset();
    device.Wire().Disconnect();
  }
}

TEST_F(SetupFilesMenuTest, ALoadedSystemFileIsShownOnThePage) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  nextPath_ = SystemFileOfThisVersion(f, "system_preset_model.kvansys");
  f.btLoadSysConfig->trigger();
  const TSystemSetupPage& s = *f.pgAudioProcessor->Setup;
  EXPECT_EQ(s.seRdsLevel->value(), 3.5);
  EXPECT_EQ(s.seBypassInputLevel->value(), -3.5);
  EXPECT_EQ(s.edProcessorIp->text(), "10.20.30.40");
  EXPECT_EQ(s.edNetMask->text(), "255.255.0.0");
  EXPECT_EQ(s.seBackTimeout->value(), 200);
  EXPECT_EQ(s.seMpxPower->value(), 4.5);
}

TEST_F(SetupFilesMenuTest, AFileOfAnotherVersionLoadsOnlyAfterYes) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  QByteArray text = ReadFile(FixturePath("system_preset_model.kvansys"));
  text.replace("SYS_MAJ=1", "SYS_MAJ=9");
  nextPath_ = files_.filePath("other.kvansys");
  ASSERT_TRUE(WriteFile(nextPath_, text));
  const QByteArray before = ToBytes(f.State.SystemSetup);

  answer_ = mrNo;
  f.btLoadSysConfig->trigger();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, QStringLiteral("The file being loading was made\r\nfor a different firmware "
                                             "release (%1.%2.x.x)\r\nContinue loading?")
                                  .arg(f.State.SYS_MAJ)
                                  .arg(f.State.SYS_MIN));
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_[0].buttons, mbYes | mbNo);
  EXPECT_EQ(ToBytes(f.State.SystemSetup), before);
  EXPECT_EQ(f.pgAudioProcessor->Setup->seRdsLevel->value(), 3.5);

  answer_ = mrYes;
  f.btLoadSysConfig->trigger();
  EXPECT_EQ(f.State.SystemSetup.Pilot_Amplitude, 75);
  EXPECT_EQ(f.pgAudioProcessor->Setup->seProcPilotLevel->value(), 7.5);
  EXPECT_TRUE(device.Commands().isEmpty());
}

// A preset processor's file on a coder: it holds no settings for the coder, and would set its
// network address to the defaults.
TEST_F(SetupFilesMenuTest, AFileOfAnotherKindOfDeviceLoadsOnlyAfterYes) {
  // The coder at 10.0.0.7/16.
  QByteArray setup = simdata::SetupItemOf(simdata::CoderOnly());
  setup.replace(59, 4, QByteArray::fromHex("0a000007"));
  setup[77] = 16;
  TForm1& f = ReadModelWithDialogs(simdata::CoderOnly(), setup);
  nextPath_ = SystemFileOfThisVersion(f, "system_preset_model.kvansys");
  const TSystemSetupPage& s = *f.pgAudioProcessor->Setup;
  const QByteArray before = ToBytes(f.State.SystemSetup);
  ASSERT_EQ(s.edProcessorIp->text(), "10.0.0.7");

  answer_ = mrNo;
  f.btLoadSysConfig->trigger();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text,
            "The file being loaded holds no settings for this kind of device.\r\nLoading it sets every value "
            "to its default.\r\nContinue loading?");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_[0].buttons, mbYes | mbNo);
  EXPECT_EQ(ToBytes(f.State.SystemSetup), before);
  EXPECT_EQ(s.edProcessorIp->text(), "10.0.0.7");
  EXPECT_EQ(s.edNetMask->text(), "255.255.0.0");

  answer_ = mrYes;
  f.btLoadSysConfig->trigger();
  EXPECT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(s.edProcessorIp->text(), "192.168.1.50");
  EXPECT_EQ(s.edNetMask->text(), "255.255.255.0");
  EXPECT_EQ(s.seProcNetPort->value(), 53000);
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(SetupFilesMenuTest, AHostileOrUnreadableSystemFileChangesNothing) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  // An edit on the page that is not sent yet stays too.
  f.pgAudioProcessor->Setup->seRdsLevel->setValue(5.0);
  const QByteArray before = ToBytes(f.State.SystemSetup);
  QByteArray hostile = OfThisVersion(f, ReadFile(FixturePath("system_preset_model.kvansys")));
  hostile.replace("Pilot_Amplitude=75", "Pilot_Amplitude=300");
  hostile.replace("NetworkParams_dataport=53000", "NetworkParams_dataport=" + QByteArray(200000, '9'));
  const QString hostilePath = files_.filePath("hostile.kvansys");
  ASSERT_TRUE(WriteFile(hostilePath, hostile));
  for (const QString& path : {hostilePath, files_.path(), files_.filePath("missing.kvansys")}) {
    SCOPED_TRACE(path.toStdString());
    dialogs_.clear();
    nextPath_ = path;
    f.btLoadSysConfig->trigger();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_TRUE(dialogs_[0].text.startsWith("Could not load " + path + "\r\n"))
        << dialogs_[0].text.toStdString();
    EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
    if (path == hostilePath) {
      EXPECT_TRUE(dialogs_[0].text.contains("Pilot_Amplitude"));
    }
    EXPECT_EQ(ToBytes(f.State.SystemSetup), before);
    EXPECT_EQ(f.pgAudioProcessor->Setup->seRdsLevel->value(), 5.0);
  }
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(SetupFilesMenuTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  // A file too large to be a system file is not replaced; a folder that is not there cannot take one.
  const QByteArray large(kMaxSettingsFileSize + 1, ';');
  const QString largePath = files_.filePath("large.kvansys");
  ASSERT_TRUE(WriteFile(largePath, large));
  for (const QString& path : {largePath, files_.filePath("no-such-folder/setup.kvansys")}) {
    SCOPED_TRACE(path.toStdString());
    dialogs_.clear();
    nextPath_ = path;
    f.btSaveSysconfig->trigger();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_TRUE(dialogs_[0].text.startsWith("Could not save " + path + "\r\n"))
        << dialogs_[0].text.toStdString();
    EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  }
  EXPECT_EQ(ReadFile(largePath), large);
  EXPECT_FALSE(QFile::exists(files_.filePath("no-such-folder")));
}

TEST_F(SetupFilesMenuTest, ALoadedPresetGoesOnAirEvenWhenItMatches) {
  // One preset for every input: the choice goes to byte 41.
  QByteArray setup = simdata::SetupItemOf(StereoPresetProcessor());
  setup[42] = 0;
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor(), setup);
  nextPath_ = FixturePath("rock.kvan3");
  f.btLoadProcess->trigger();
  EXPECT_EQ(offered_, QStringList{"kvan3"});
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(device.Commands(), (QList<QByteArray>{"[020A002900027A]", "[0209000B]"}));
  // rock.kvan3 as slot bytes, listed as the modified copy (0x93) and put on air at position 18.
  const QByteArray rock = QByteArray::fromHex(
      "02 00 92 524F434B202020202020202020202020 01 41 000000 01 00 07 D3FF ABFF 9600 3C00 23 6E00"
      " E7 28 5A 8C 02 F4FF B400 92FF 05 00");
  ASSERT_EQ(device.Blocks().size(), 2);
  EXPECT_EQ(device.Blocks()[0].toHex(' '), "12 13");
  EXPECT_EQ(device.Blocks()[1].toHex(' '), (rock + '\xA1').toHex(' '));
  EXPECT_EQ(f.State.SystemSetup.CommonPreset, 18);
  EXPECT_EQ(f.State.Presets[kOnAirSlot].PresetIndex, kModifiedListPosition);
  EXPECT_EQ(PresetName(f.State.Presets[kModifiedSlot]), "ROCK            ");
  EXPECT_TRUE(ModifiedCopyListed(f.State.Presets));

  // The same file again: sent again, though it equals what the device has.
  device.ClearLog();
  f.btLoadProcess->trigger();
  EXPECT_EQ(device.Commands().size(), 2);
}

TEST_F(SetupFilesMenuTest, APresetSavedFromItsMenuEntryIsItsFileByteForByte) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  nextPath_ = FixturePath("rock.kvan3");
  f.btLoadProcess->trigger();
  // The loaded preset, listed as the modified copy, saved from the menu's last entry.
  const QString saved = files_.filePath("saved.kvan3");
  nextPath_ = saved;
  offered_.clear();
  ASSERT_EQ(f.Save2->actions().last()->text(), "MOD ROCK");
  f.Save2->actions().last()->trigger();
  EXPECT_EQ(offered_, QStringList{"kvan3:MOD ROCK_"});
  EXPECT_EQ(ReadFile(saved), ReadFile(FixturePath("rock.kvan3")));
  EXPECT_TRUE(dialogs_.isEmpty());
}

TEST_F(SetupFilesMenuTest, APresetFileThatIsNoneChangesNothingAndSendsNothing) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  QByteArray text = ReadFile(FixturePath("rock.kvan3"));
  text.replace("DSP_VERSION=2", "DSP_VERSION=3");
  const QString wrongVersion = files_.filePath("wrong.kvan3");
  ASSERT_TRUE(WriteFile(wrongVersion, text));
  const TPresets before = f.State.Presets;
  for (const QString& path : {wrongVersion, files_.path()}) {
    SCOPED_TRACE(path.toStdString());
    dialogs_.clear();
    nextPath_ = path;
    f.btLoadProcess->trigger();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_TRUE(dialogs_[0].text.startsWith("Could not load " + path + "\r\n"))
        << dialogs_[0].text.toStdString();
  }
  EXPECT_EQ(std::memcmp(f.State.Presets.data(), before.data(), sizeof before), 0);
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(SetupFilesMenuTest, CancelledDialogsDoNothing) {
  TForm1& f = ReadModelWithDialogs(StereoPresetProcessor());
  nextPath_.clear();
  const QByteArray before = ToBytes(f.State.SystemSetup);
  for (QAction* command : {f.btLoadSysConfig, f.btSaveSysconfig, f.btLoadProcess}) command->trigger();
  EXPECT_EQ(offered_.size(), 3);
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(ToBytes(f.State.SystemSetup), before);
}

}  // namespace
