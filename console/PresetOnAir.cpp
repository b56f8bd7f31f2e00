/*
 * Puts a preset on air through the write_ callback. It writes the one setup byte that chooses the
 * preset and, when that succeeds, updates the preset mirror. It also sends the edited on-air slot,
 * and puts a preset loaded from disk on air through the modified slot. All window work goes
 * through optional hooks, which Call skips when they are empty.
 */
#include "console/PresetOnAir.h"

#include <utility>

namespace {

constexpr int kInputCount = 3;  // analog, digital, network: one preset choice byte each

// Calls the hook only when it is set, so every hook here is optional.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

TPresetOnAir::TPresetOnAir(TPresets& presets, TSetupRecord& setup, TWriteDeviceBlock write)
    : presets_(presets), setup_(setup), write_(std::move(write)) {}

bool TPresetOnAir::PutOnAir(int position, int currentInput) {
  // A list position that maps to no slot does nothing and raises no hook.
  if (!SlotOfListPosition(presets_, position)) return false;
  Call(OnShowPreset);
  bool written = false;
  const bool perInput = setup_.Use_Dep_Presets != 0;
  // With per-input presets, only inputs 0..2 have a choice byte. Any other input writes nothing
  // and reports the choice as not written.
  if (!perInput || (currentInput >= 0 && currentInput < kInputCount)) {
    TRecordField choice = setupfield::CommonPreset;
    // The per-input bytes follow Dep_Preset_Anlg: input 2 writes at Dep_Preset_Anlg.Offset + 2.
    if (perInput) choice.Offset = setupfield::Dep_Preset_Anlg.Offset + currentInput;
    StoreValue(setup_, choice, position);
    // Sends only the one changed byte of the setup mirror. With no write callback set, nothing is
    // written.
    written = write_ && write_(itSetup, choice.Offset, 1, ToBytes(setup_).mid(choice.Offset, 1));
  }
  // The preset mirror changes only after the device took the choice.
  if (written) PutPresetOnAir(presets_, position);
  Call(OnPresetChosen, position, written);
  return written;
}

TOnAirSend TPresetOnAir::SendOnAirPreset(bool evenUnchanged) {
  TPresetSlot& onAir = presets_[kOnAirSlot];
  // Stamping happens before the copy, so the stamp alone never counts as an edit.
  StampPresetVersions(onAir);
  const TPresetSlot before = onAir;
  Call(PresetFromControls, onAir);
  // Unless forced, a slot the controls left unchanged is not sent.
  if (!evenUnchanged && !PresetEditsDiffer(before, onAir)) return TOnAirSend::Unchanged;
  if (!write_ || !write_(itPreset, kOnAirSlot, sizeof onAir, ToBytes(onAir))) return TOnAirSend::Failed;
  KeepSentOnAirPreset(presets_);
  Call(OnFillPresetLists);
  Call(OnShowSetup);
  return TOnAirSend::Sent;
}

TLoadedPresetOnAir TPresetOnAir::PutLoadedPresetOnAir(const TPresetSlot& loaded, int currentInput) {
  // The loaded preset replaces the modified copy, with its index reset to that of the modified
  // copy.
  presets_[kModifiedSlot] = loaded;
  presets_[kModifiedSlot].PresetIndex = kModifiedCopyIndex;
  Call(OnFillPresetLists);
  Call(OnSelectPreset, kModifiedListPosition);
  const bool chosen = PutOnAir(kModifiedListPosition, currentInput);
  // The slot is sent even when choosing it failed; the result reports both outcomes.
  return {chosen, SendOnAirPreset(true)};
}
