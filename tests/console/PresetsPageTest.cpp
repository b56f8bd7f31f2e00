// The presets page against the simulated preset processor over TCP: the lists after a read, the
// list that only a double click moves, putting a preset on air (one preset for all inputs, or one
// per input), Update of the edited preset and of the setup record, refused writes, and storing the
// on-air preset into a user preset through the destination dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "console/core/processor/PresetList.h"
#include "console/window/DestPresetDialog.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

QStringList Texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QStringList Texts(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions()) out << a->text();
  return out;
}

QString Padded(const char* name) {
  return QString(name).leftJustified(16);
}

TEST(PresetList, EntryColoursBySlotKindAndSelection) {
  const struct {
    int position;
    bool selected;
    quint32 colour;  // 0x00BBGGRR
  } cases[] = {
      {0, false, 0x330000},  {9, true, 0x8D3400},   // factory (0x55, 0xA6, 0xFF)
      {10, false, 0x003300}, {17, true, 0x168D00},  // user (0x55, 0xFF, 0x88)
      {18, false, 0x000033}, {18, true, 0x002D8D},  // modified copy (0xFF, 0x9F, 0x40)
  };
  for (const auto& c : cases)
    EXPECT_EQ(PresetEntryColour(c.position, c.selected), c.colour) << c.position << " " << c.selected;
}

TEST(PresetList, SaveMenuEntries) {
  TPresets presets{};
  SetPresetName(presets[11], "  ROCK");
  SetPresetName(presets[13], "A&B");
  SetPresetName(presets[19], "MY MIX");
  EXPECT_EQ(SaveMenuEntry(presets, 11), "USR 00 ROCK");
  EXPECT_EQ(SaveMenuEntry(presets, 13), "USR 02 A&&B");
  EXPECT_EQ(SaveMenuEntry(presets, 18), "USR 07 ");
  for (int slot : {0, 1, 10, 19, 20}) EXPECT_FALSE(SaveMenuEntry(presets, slot)) << slot;
  presets[19].PresetIndex = 0x93;
  EXPECT_EQ(SaveMenuEntry(presets, 19), "MOD MY MIX");
}

class PresetsPageTest : public DeviceFixture {
 protected:
  // The console after a Read Coder of the preset processor, showing its presets tab. Its polling
  // timer runs on, but its ticks no longer reach the window: a meter poll and its answer (which
  // names the input on air) would come between the steps of a test whenever the timer says.
  TForm1& ReadDevice() {
    TForm1& f = StartConsole();
    ConnectAndRead();
    QObject::disconnect(f.procTimer, &QTimer::timeout, &f, nullptr);
    f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
    f.pgAudioProcessor->pcProcessor->setCurrentWidget(f.pgAudioProcessor->pgProcPresets);
    testsupport::Spin(20);
    dialogs_.clear();
    device.ClearLog();
    return f;
  }
  TPresetsPage& Page() { return *form_->pgAudioProcessor->pgProcPresets; }
  QListWidget* List() { return Page().lvPresetName; }
  int Selected() { return Page().SelectedPosition(); }
  QPoint At(int row) {
    List()->scrollToItem(List()->item(row));
    return List()->visualItemRect(List()->item(row)).center();
  }
  void DoubleClick(int row) {
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, At(row));
    testsupport::Spin(10);
  }
  // A setup write of one byte at `offset` as the device receives it.
  static QByteArray OneByteCommand(int offset) {
    const QByteArray body = "020A00" + HexByte(static_cast<quint8>(offset)) + "0002";
    return "[" + body + HexByte(XorChecksum(body)) + "]";
  }
};

TEST_F(PresetsPageTest, ReadListsThePresetsAndShowsTheOneOnAir) {
  TForm1& f = ReadDevice();
  QStringList names;
  for (int slot = 1; slot <= 18; ++slot) names << Padded(("Preset " + QByteArray::number(slot)).constData());
  EXPECT_EQ(Texts(List()), names);
  EXPECT_EQ(Texts(f.frmDestPreset->lvPresetName), names.mid(10));
  EXPECT_EQ(Texts(f.Save2),
            (QStringList{"USR 00 Preset 11", "USR 01 Preset 12", "USR 02 Preset 13", "USR 03 Preset 14",
                         "USR 04 Preset 15", "USR 05 Preset 16", "USR 06 Preset 17", "USR 07 Preset 18"}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(TagOf(List()), 2);
  // Slot 3 in the editors.
  TPresetsPage& p = Page();
  EXPECT_EQ(p.edProcName->text(), Padded("Preset 3"));
  EXPECT_EQ(p.lbOnair->text(), "OnAir : " + Padded("Preset 3"));
  EXPECT_TRUE(p.cbStereoExpander->isChecked());
  EXPECT_TRUE(p.cbAgcEnabled->isChecked());
  const std::pair<QDoubleSpinBox*, double> shown[] = {{p.seStereoExpanderLevel, 40},
                                                      {p.seAGCSpeed, 5},
                                                      {p.seGateLevel, -40},
                                                      {p.seProcessDrive, 1.5},
                                                      {p.seCompression, 103},
                                                      {p.seMasterRelease, 100},
                                                      {p.seBandLink, 50},
                                                      {p.seBrilliance, 60},
                                                      {p.sePresence, -0.5},
                                                      {p.seBassEq, 1.5},
                                                      {p.seBasseq_Freq, 80},
                                                      {p.seBasseq_q, 1.4},
                                                      {p.seBassLimiterThr, -1.0},
                                                      {p.seBAssLimiterRelease, 100},
                                                      {p.seBassClipperThr, -3.0},
                                                      {p.seBassClipperSoftness, 4}};
  for (const auto& [editor, value] : shown)
    EXPECT_DOUBLE_EQ(editor->value(), value) << editor->objectName().toStdString();
  EXPECT_FALSE(f.pgAudioProcessor->btSaveProcOnair->isEnabled());

  // The entries are painted in their kind's colour: a factory preset, the one on air, a user preset.
  const QImage image = List()->viewport()->grab().toImage();
  auto background = [&](int row) {
    const QRect r = List()->visualItemRect(List()->item(row));
    return image.pixelColor(r.right() - 2, r.bottom() - 1).rgb() & 0xFFFFFF;
  };
  List()->scrollToTop();
  EXPECT_EQ(background(0), 0x000033u);  // as red, green, blue
  EXPECT_EQ(background(2), 0x00348Du);
}

TEST_F(PresetsPageTest, OnlyADoubleClickMovesTheSelection) {
  TForm1& f = ReadDevice();
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, At(5));
  QTest::mousePress(List()->viewport(), Qt::LeftButton, {}, At(1));
  QTest::mouseMove(List()->viewport(), At(4));
  QTest::mouseRelease(List()->viewport(), Qt::LeftButton, {}, At(4));
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_P})
    QTest::keyClick(List(), key);
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(device.Commands().isEmpty());
  // A double click on the entry already on air does nothing either.
  DoubleClick(2);
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(f.State.Presets[0].PresetIndex, 2);
}

TEST_F(PresetsPageTest, DoubleClickPutsThePresetOnAirForEveryInput) {
  TForm1& f = ReadDevice();
  DoubleClick(5);
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A002900027A]"});
  EXPECT_EQ(device.Blocks(), QList<QByteArray>{QByteArray("\x05\x06", 2)});
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(device.Item(itSetup, 0)[41], '\x05');
  EXPECT_EQ(f.State.SystemSetup.CommonPreset, 5);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(TagOf(List()), 5);
  // Slot 0 is now slot 6, naming its list position.
  QByteArray onAir = simdata::PresetItem(6);
  onAir[2] = 5;
  EXPECT_EQ(ToBytes(f.State.Presets[0]), onAir);
  EXPECT_EQ(Page().edProcName->text(), Padded("Preset 6"));
  EXPECT_DOUBLE_EQ(Page().seCompression->value(), 106);
}

TEST_F(PresetsPageTest, PerInputPresetGoesToTheByteOfTheInputOnAirOnlyWhenThatIsKnown) {
  QByteArray setup = simdata::SetupItem();
  setup[42] = 1;
  device.SetItem(itSetup, 0, setup);
  TForm1& f = ReadDevice();
  EXPECT_EQ(Page().lbOnair->text(), "OnAir : " + Padded("Preset 3") + " (src dep.)");

  // No input reported yet, or a number that is no input: nothing is written, and the list and the
  // editors go back to the preset on air.
  for (int input : {0xFFFF, 3, 200}) {
    SCOPED_TRACE(input);
    f.FcurrInput = input;
    DoubleClick(7);
    EXPECT_TRUE(device.Commands().isEmpty());
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Page().edProcName->text(), Padded("Preset 3"));
    EXPECT_EQ(ToBytes(f.State.SystemSetup), setup);
  }
  EXPECT_TRUE(dialogs_.isEmpty());

  f.FcurrInput = 1;
  DoubleClick(7);
  EXPECT_EQ(device.Commands(), QList<QByteArray>{OneByteCommand(39)});
  EXPECT_EQ(device.Commands()[0], "[020A0027000274]");
  EXPECT_EQ(device.Blocks(), QList<QByteArray>{QByteArray("\x07\x08", 2)});
  EXPECT_EQ(f.State.SystemSetup.Dep_Preset_Dig, 7);
  EXPECT_EQ(f.State.SystemSetup.CommonPreset, simdata::kOnAirPosition);
  EXPECT_EQ(TagOf(List()), 7);
  EXPECT_EQ(PresetName(f.State.Presets[0]), Padded("Preset 8"));
}

TEST_F(PresetsPageTest, UpdateSendsTheEditedPresetOnlyWhenItChanged) {
  TForm1& f = ReadDevice();
  QPushButton* update = f.pgAudioProcessor->cxButton9;
  update->click();
  EXPECT_TRUE(device.Commands().isEmpty());

  Page().edProcName->setText("MY MIX");
  Page().seCompression->setValue(150);
  Page().seBasseq_q->setValue(0.85);
  update->click();
  QByteArray sent = simdata::PresetItem(0);
  sent.replace(3, 16, "MY MIX          ");
  sent[31] = static_cast<char>(150);
  sent[41] = 85;
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[0209000B]"});
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0].size(), 52);
  EXPECT_EQ(device.Blocks()[0].left(51).toHex(), sent.toHex());
  EXPECT_EQ(device.Item(itPreset, 0), sent);  // taken: the check byte was right
  EXPECT_TRUE(dialogs_.isEmpty());

  // The sent preset is listed as the modified copy, which is now on air.
  EXPECT_EQ(List()->count(), 19);
  EXPECT_EQ(List()->item(18)->text(), Padded("MY MIX"));
  EXPECT_EQ(Selected(), 18);
  EXPECT_EQ(TagOf(List()), 18);
  EXPECT_EQ(f.State.Presets[0].PresetIndex, 18);
  EXPECT_EQ(f.State.Presets[19].PresetIndex, 0x93);
  EXPECT_EQ(Texts(f.Save2).last(), "MOD MY MIX");
  EXPECT_TRUE(f.pgAudioProcessor->btSaveProcOnair->isEnabled());
  EXPECT_EQ(Page().lbOnair->text(), "OnAir : " + Padded("MY MIX"));

  device.ClearLog();
  update->click();
  EXPECT_TRUE(device.Commands().isEmpty());

  // On another tab Update sends the whole setup record.
  f.pgAudioProcessor->pcProcessor->setCurrentWidget(f.pgAudioProcessor->Setup->pgProcSys);
  update->click();
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A0000008378]"});
  ASSERT_EQ(device.Blocks().size(), 1);
  // The record as read, but the RadioText and mute bits, which the RDS page's flags hold, and the
  // input filter and MPX power limiter flags, which the page writes as 1 or 0.
  QByteArray expected = simdata::SetupItem();
  expected[2] = static_cast<char>(expected[2] | TRdsFlagsRecord::RtEnabledMask);
  expected[21] = static_cast<char>(expected[21] | TRdsFlagsRecord::MuteBit);
  expected[99] = 1;
  expected[100] = 1;
  EXPECT_EQ(device.Blocks()[0].left(130).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
  EXPECT_TRUE(dialogs_.isEmpty());
}

TEST_F(PresetsPageTest, RefusedWritesLeaveTheDeviceStateAsItWas) {
  TForm1& f = ReadDevice();
  // An on-air change refused once, then aborted.
  device.SetNakCount(1);
  QObject::connect(&device, &SimDevice::commandReceived, &f, [&f] {
    if (f.State.Communicator->IsSending()) QTimer::singleShot(0, f.btMnuAbort, &QAction::trigger);
  });
  DoubleClick(6);
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[1].text, "Error writing parameters");
  EXPECT_EQ(f.State.SystemSetup.CommonPreset, simdata::kOnAirPosition);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(TagOf(List()), 2);
  EXPECT_EQ(ToBytes(f.State.Presets[0]), simdata::PresetItem(0));
  EXPECT_DOUBLE_EQ(Page().seCompression->value(), 103);
  // So Update finds nothing to send.
  device.ClearLog();
  dialogs_.clear();
  f.pgAudioProcessor->cxButton9->click();
  EXPECT_TRUE(device.Commands().isEmpty());

  // An update refused five times: slot 0 stays as the device has it, the list on the preset on air.
  QObject::disconnect(&device, &SimDevice::commandReceived, &f, nullptr);
  device.SetNakCount(5);
  Page().seCompression->setValue(180);
  f.pgAudioProcessor->cxButton9->click();
  EXPECT_EQ(device.Blocks().size(), 5);
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Error writing parameters");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(ToBytes(f.State.Presets[0]), simdata::PresetItem(0));
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(List()->count(), 18);
  EXPECT_TRUE(f.procTimer->isActive());
  EXPECT_TRUE(f.pgAudioProcessor->gbProcCmds->isEnabled());
  // The edits are still there, and the next Update sends them.
  device.ClearLog();
  f.pgAudioProcessor->cxButton9->click();
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0][31], static_cast<char>(180));
  EXPECT_EQ(dialogs_.size(), 1);
}

TEST_F(PresetsPageTest, SaveOnairStoresIntoTheChosenUserPresetAndReadsAgain) {
  TForm1& f = ReadDevice();
  Page().edProcName->setText("MY MIX");
  f.pgAudioProcessor->cxButton9->click();
  ASSERT_TRUE(f.pgAudioProcessor->btSaveProcOnair->isEnabled());
  device.ClearLog();

  // Cancel, and closing the dialog, send nothing.
  TfrmDestPreset* dialog = f.frmDestPreset;
  QTimer::singleShot(0, dialog, [dialog] { dialog->cxButton1->click(); });
  f.pgAudioProcessor->btSaveProcOnair->click();
  QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
  f.pgAudioProcessor->btSaveProcOnair->click();
  EXPECT_TRUE(device.Commands().isEmpty());

  // OK without a choice warns and keeps the dialog open; each opening starts without a choice.
  dialog->lvPresetName->setCurrentRow(5);
  bool openAfterWarning = false;
  int selectedOnOpening = 0;
  QTimer::singleShot(0, dialog, [&, dialog] {
    selectedOnOpening = dialog->SelectedPosition();
    dialog->cxButton2->click();
    openAfterWarning = dialog->isVisible();
    dialog->lvPresetName->setCurrentRow(2);
    dialog->cxButton2->click();
  });
  f.pgAudioProcessor->btSaveProcOnair->click();
  EXPECT_EQ(selectedOnOpening, -1);
  EXPECT_TRUE(openAfterWarning);
  ASSERT_GE(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Please select a destination preset");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_.size(), 1);

  // The bare store command for the third user preset, then presets and setup read again.
  const QList<QByteArray> expected =
      QList<QByteArray>{"[02098300]"} + Reads(itPreset, 20) + QList<QByteArray>{FullReadCoder().last()};
  EXPECT_EQ(device.Commands(), expected);
  EXPECT_TRUE(device.Blocks().isEmpty());
  EXPECT_EQ(List()->item(12)->text(), Padded("MY MIX"));
  EXPECT_EQ(f.frmDestPreset->lvPresetName->item(2)->text(), Padded("MY MIX"));
  EXPECT_EQ(Texts(f.Save2)[2], "USR 02 MY MIX");
}

TEST_F(PresetsPageTest, NamesShowAsPlainTextAndAnOnAirPositionOutsideTheListSelectsNothing) {
  QByteArray named = simdata::PresetItem(13);
  named.replace(3, 16, "<b>A&B</b>      ");
  device.SetItem(itPreset, 13, named);
  QByteArray onAir = simdata::PresetItem(0);
  onAir[2] = 0x40;
  device.SetItem(itPreset, 0, onAir);
  TForm1& f = ReadDevice();
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(TagOf(List()), -1);
  EXPECT_EQ(Texts(f.Save2)[2], "USR 02 <b>A&&B</b>");
  EXPECT_EQ(f.Save2->actions()[2]->iconText(), "USR 02 <b>A&B</b>");

  // A double click puts the entry on air; its name shows as it is.
  DoubleClick(12);
  EXPECT_EQ(device.Commands(), QList<QByteArray>{OneByteCommand(41)});
  EXPECT_EQ(TagOf(List()), 12);
  EXPECT_EQ(Page().lbOnair->textFormat(), Qt::PlainText);
  EXPECT_EQ(Page().lbOnair->text(), "OnAir : <b>A&B</b>      ");
}

}  // namespace
