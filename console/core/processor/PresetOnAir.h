#pragma once
// Putting a preset on air, in the order the device must see it, with the window's part left to
// hooks: the choice of a listed preset (the preset list's double click), the update that sends
// the on-air working copy (slot 0), and both after a preset file was loaded. Every device write
// goes through the console's one write routine for preset and setup bytes.
//
// A preset file goes on air like this: the file is read into a scratch slot (LoadPresetFile;
// when that fails nothing else happens); slot 19 becomes the loaded preset, listed at position
// 18; position 18 is chosen (the setup record's preset choice byte is written and slot 0 becomes
// the preset); then, whatever the choice gave, slot 0 (as the editors hold it) is sent, even when
// it equals what the device has.

#include <functional>
#include <span>

#include "console/core/processor/ProcessorRecords.h"
#include "device_comm/u_comm.h"

// The console's write routine for preset and setup bytes (TForm1.WriteDeviceBlock): item 9 with
// the slot index and the slot as source (the bytes from its start), or item 10 with the offset
// into the setup record as source; `count` bytes are sent. The routine appends their check byte
// and tells the operator when the write fails. True when the device took them.
using TWriteDeviceBlock =
    std::function<bool(TItemType item, int offsetOrIndex, std::span<const quint8> source, int count)>;

// FcurrInput before a meter record has named the input on air.
inline constexpr int kNoCurrentInput = 0xFFFF;

enum class TOnAirSend : int {
  Unchanged = 0,  // the editors changed nothing and the update was not forced: nothing sent
  Sent = 1,
  Failed = 2,
};

struct TLoadedPresetOnAir {
  bool ChoiceWritten;  // the preset choice byte reached the device and slot 0 became the preset
  TOnAirSend Preset;   // the preset itself: Sent or Failed
};

class TPresetOnAir {
 public:
  TPresetOnAir(TPresets& presets, TSetupRecord& setup, TWriteDeviceBlock write);

  // Puts list position p on air: shows it, stores p in the preset choice byte and writes that
  // byte (with per-input presets byte 38 + the input on air, else CommonPreset, byte 41); when the
  // device took it, slot 0 becomes the listed preset. With per-input presets and no known input
  // on air (`currentInput` not 0..2) nothing is written and the choice fails. A refused choice
  // puts the byte back, so that no later write of the whole record sends it. A position that is
  // not listed does nothing.
  bool PutOnAir(int position, int currentInput);
  // The update of the on-air preset on a preset model: versions 2 and 0 into slot 0, the editors
  // into it, and, when its bytes 3..50 changed or `evenUnchanged`, slot 0 written as item 9 index
  // 0; once sent, slot 0 is listed at position 18 as the modified copy (slot 19). When the device
  // refuses it, slot 0 is put back as it was, so that it stays what the device has.
  TOnAirSend SendOnAirPreset(bool evenUnchanged);
  // After a preset file was read into `loaded`: slot 19 := the preset, listed; position 18 put on
  // air; slot 0 sent whatever the choice gave.
  TLoadedPresetOnAir PutLoadedPresetOnAir(const TPresetSlot& loaded, int currentInput);

  // What the window shows along the way, and the editors' values it hands in; each hook may be
  // left empty.
  // The preset lists filled again from the slots (TForm1.FillPresetLists).
  std::function<void()> OnFillPresetLists;
  // The preset list selects `position`, and its on-air Tag becomes -1 (nothing known on air).
  std::function<void(int position)> OnSelectPreset;
  // The selected preset in the editors (TForm1.ShowPreset).
  std::function<void()> OnShowPreset;
  // The choice was written or refused: when written the list's Tag becomes `position` and, with
  // per-input presets, the on-air input's preset choice selects it; when refused the selection
  // returns to the Tag.
  std::function<void(int position, bool written)> OnPresetChosen;
  // The editors into bytes 3..49 of the slot (TForm1.PresetFromControls); without it slot 0 is
  // sent as it is.
  std::function<void(TPresetSlot& slot)> PresetFromControls;
  // The setup display (TForm1.ShowSetup), after the on-air preset was sent.
  std::function<void()> OnShowSetup;

 private:
  TPresets& presets_;
  TSetupRecord& setup_;
  TWriteDeviceBlock write_;
};
