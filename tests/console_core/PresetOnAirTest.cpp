// A loaded preset goes on air: the writes the device gets, in order, with their bytes, and what
// the slots and the window's hooks see, for one preset for all inputs, a preset per input, an
// unknown input on air and refused writes.
#include <gtest/gtest.h>

#include <QStringList>

#include "console/core/processor/PresetOnAir.h"

namespace {

struct TWrite {
  int item;
  int offsetOrIndex;
  QByteArray bytes;
};

class PresetOnAirTest : public ::testing::Test {
 protected:
  PresetOnAirTest()
      : onAir_(presets_, setup_, [this](TItemType item, int at, std::span<const quint8> source, int count) {
          // The bytes sent: from the slot's start, or from the offset into the setup record.
          const quint8* from = source.data() + (item == itSetup ? at : 0);
          EXPECT_LE(from + count, source.data() + source.size());
          writes_.push_back({item, at, QByteArray(reinterpret_cast<const char*>(from), count)});
          return item == itSetup ? setupAccepted_ : presetAccepted_;
        }) {
    onAir_.OnFillPresetLists = [this] { calls_ << "FillPresetLists"; };
    onAir_.OnSelectPreset = [this](int p) { calls_ << QStringLiteral("SelectPreset %1").arg(p); };
    onAir_.OnShowPreset = [this] { calls_ << "ShowPreset"; };
    onAir_.OnPresetChosen = [this](int p, bool ok) {
      calls_ << QStringLiteral("PresetChosen %1 %2").arg(p).arg(ok);
    };
    // The editors show the chosen preset: the loaded one in slot 19.
    onAir_.PresetFromControls = [this](TPresetSlot& slot) {
      calls_ << "PresetFromControls";
      std::memcpy(RecordBytes(slot) + 3, RecordBytes(presets_[19]) + 3, 47);
    };
    onAir_.OnShowSetup = [this] { calls_ << "ShowSetup"; };
    for (int i = 0; i < kPresetCount; ++i) {
      SetPresetName(presets_[i], QStringLiteral("SLOT %1").arg(i));
      presets_[i].PresetIndex = static_cast<quint8>(i);
    }
    presets_[0].PresetIndex = 3;
    loaded_.DSP_VERSION = 2;
    SetPresetName(loaded_, "ROCK");
    loaded_.Band_link = 77;
    loaded_.Reserved50 = 0x50;
  }

  TPresets presets_{};
  TSetupRecord setup_{};
  TPresetOnAir onAir_;
  TPresetSlot loaded_{};
  std::vector<TWrite> writes_;
  QStringList calls_;
  bool setupAccepted_ = true;
  bool presetAccepted_ = true;
};

TEST_F(PresetOnAirTest, OnePresetForAllInputs) {
  const TLoadedPresetOnAir r = onAir_.PutLoadedPresetOnAir(loaded_, kNoCurrentInput);
  EXPECT_TRUE(r.ChoiceWritten);
  EXPECT_EQ(r.Preset, TOnAirSend::Sent);
  ASSERT_EQ(writes_.size(), 2u);
  // CommonPreset (byte 41) := position 18, then slot 0 as item 9 index 0: the loaded preset with
  // PresetIndex 0x93 lowered by one.
  EXPECT_EQ(writes_[0].item, itSetup);
  EXPECT_EQ(writes_[0].offsetOrIndex, 41);
  EXPECT_EQ(writes_[0].bytes, QByteArray(1, 18));
  EXPECT_EQ(writes_[1].item, itPreset);
  EXPECT_EQ(writes_[1].offsetOrIndex, 0);
  TPresetSlot sent = loaded_;
  sent.PresetIndex = 0x92;
  EXPECT_EQ(writes_[1].bytes.toHex(' '), ToBytes(sent).toHex(' '));
  EXPECT_EQ(calls_, QStringList({"FillPresetLists", "SelectPreset 18", "ShowPreset", "PresetChosen 18 1",
                                 "PresetFromControls", "FillPresetLists", "ShowSetup"}));
  // Slot 0 names position 18; slot 19 is the listed copy of what was sent.
  EXPECT_EQ(presets_[0].PresetIndex, 18);
  EXPECT_EQ(presets_[19].PresetIndex, 0x93);
  EXPECT_EQ(PresetName(presets_[0]), "ROCK            ");
  EXPECT_EQ(presets_[19].Band_link, 77);
}

TEST_F(PresetOnAirTest, APresetPerInputWritesTheChoiceOfTheInputOnAir) {
  setup_.Use_Dep_Presets = 1;
  setup_.CommonPreset = 5;
  onAir_.PutLoadedPresetOnAir(loaded_, 2);
  ASSERT_EQ(writes_.size(), 2u);
  EXPECT_EQ(writes_[0].offsetOrIndex, 40);  // Dep_Preset_Net
  EXPECT_EQ(setup_.Dep_Preset_Net, 18);
  EXPECT_EQ(setup_.CommonPreset, 5);
}

// The preset is sent whatever the choice gave: with no input known on air, or when the device
// refused the choice byte.
TEST_F(PresetOnAirTest, ThePresetIsSentEvenWhenTheChoiceFails) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    writes_.clear();
    calls_.clear();
    presets_[0].PresetIndex = 3;
    setup_.Use_Dep_Presets = refused ? 0 : 1;
    setupAccepted_ = !refused;
    const TLoadedPresetOnAir r = onAir_.PutLoadedPresetOnAir(loaded_, refused ? 0 : kNoCurrentInput);
    EXPECT_FALSE(r.ChoiceWritten);
    EXPECT_EQ(r.Preset, TOnAirSend::Sent);
    EXPECT_TRUE(calls_.contains("PresetChosen 18 0"));
    ASSERT_EQ(writes_.size(), refused ? 2u : 1u);
    EXPECT_EQ(writes_.back().item, itPreset);
    // Slot 0 was not replaced, but the editors (showing the loaded preset) fill it.
    EXPECT_EQ(writes_.back().bytes.mid(3, 16), QByteArray("ROCK").leftJustified(16));
    EXPECT_EQ(writes_.back().bytes.at(2), 3);
  }
}

TEST_F(PresetOnAirTest, ARefusedPresetWriteKeepsTheSlotsStateAndShowsNoSetup) {
  presetAccepted_ = false;
  const TLoadedPresetOnAir r = onAir_.PutLoadedPresetOnAir(loaded_, kNoCurrentInput);
  EXPECT_EQ(r.Preset, TOnAirSend::Failed);
  EXPECT_EQ(presets_[0].PresetIndex, 0x92);
  EXPECT_FALSE(calls_.contains("ShowSetup"));
  EXPECT_EQ(calls_.count("FillPresetLists"), 1);
}

// The update button sends slot 0 only when the editors changed it.
TEST_F(PresetOnAirTest, AnUnchangedUpdateSendsNothingUnlessForced) {
  onAir_.PresetFromControls = nullptr;
  EXPECT_EQ(onAir_.SendOnAirPreset(false), TOnAirSend::Unchanged);
  EXPECT_TRUE(writes_.empty());
  EXPECT_EQ(presets_[0].DSP_VERSION, 2);
  EXPECT_EQ(onAir_.SendOnAirPreset(true), TOnAirSend::Sent);
  EXPECT_EQ(writes_.size(), 1u);
}

// A refused choice leaves the choice byte as the device has it, so that a later write of the
// whole setup record cannot send it; a refused update leaves slot 0 as the device has it.
TEST_F(PresetOnAirTest, RefusedWritesPutBackWhatTheDeviceKeeps) {
  setupAccepted_ = false;
  setup_.CommonPreset = 3;
  EXPECT_FALSE(onAir_.PutOnAir(5, kNoCurrentInput));
  EXPECT_EQ(writes_.back().bytes, QByteArray(1, 5));
  EXPECT_EQ(setup_.CommonPreset, 3);
  setup_.Use_Dep_Presets = 1;
  setup_.Dep_Preset_Dig = 4;
  EXPECT_FALSE(onAir_.PutOnAir(6, 1));
  EXPECT_EQ(writes_.back().offsetOrIndex, 39);
  EXPECT_EQ(setup_.Dep_Preset_Dig, 4);
  EXPECT_EQ(calls_.count("PresetChosen 6 0"), 1);

  presetAccepted_ = false;
  const QByteArray slot0 = ToBytes(presets_[0]);
  EXPECT_EQ(onAir_.SendOnAirPreset(false), TOnAirSend::Failed);  // the editors hold slot 19
  EXPECT_EQ(writes_.back().item, itPreset);
  EXPECT_EQ(ToBytes(presets_[0]), slot0);
  EXPECT_FALSE(calls_.contains("ShowSetup"));
}

// A position that is not listed (slot 19 while bit 7 of its PresetIndex is clear) does nothing.
TEST_F(PresetOnAirTest, APositionNotListedIsNotPutOnAir) {
  EXPECT_FALSE(onAir_.PutOnAir(18, 0));
  EXPECT_FALSE(onAir_.PutOnAir(-1, 0));
  EXPECT_TRUE(writes_.empty());
  EXPECT_TRUE(calls_.isEmpty());
}

}  // namespace
