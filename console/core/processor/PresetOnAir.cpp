/*
 * Carries out the on-air steps against the preset slots and setup record it holds by reference,
 * calling the window hooks between steps and the injected write routine for every device write.
 * PutLoadedPresetOnAir chains the other two: it fills slot 19, calls PutOnAir, then forces
 * SendOnAirPreset.
 */
#include "console/core/processor/PresetOnAir.h"

#include <utility>

namespace {

template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

TPresetOnAir::TPresetOnAir(TPresets& presets, TSetupRecord& setup, TWriteDeviceBlock write)
    : presets_(presets), setup_(setup), write_(std::move(write)) {}

bool TPresetOnAir::PutOnAir(int position, int currentInput) {
  if (!SlotOfListPosition(presets_, position)) return false;
  Call(OnShowPreset);
  bool written = false;
  // Per-input presets use byte 38 + input, so input 1 writes byte 39; an unknown input gives no
  // offset and nothing is written.
  const std::optional<int> offset =
      setup_.Use_Dep_Presets != 0 ? DepPresetOffset(currentInput) : setupfield::CommonPreset.Offset;
  if (offset) {
    quint8& choice = RecordBytes(setup_)[*offset];
    const quint8 before = choice;
    choice = static_cast<quint8>(position);
    // Only the one choice byte is sent, addressed by its offset in the whole record; an empty
    // write routine counts as a refusal.
    written = write_ && write_(itSetup, *offset, {RecordBytes(setup_), sizeof setup_}, 1);
    if (!written) choice = before;
  }
  if (written) PutPresetOnAir(presets_, position);
  Call(OnPresetChosen, position, written);
  return written;
}

TOnAirSend TPresetOnAir::SendOnAirPreset(bool evenUnchanged) {
  TPresetSlot& onAir = presets_[kOnAirSlot];
  // The copy is taken before stamping and the editors, so a refusal also undoes the version stamp
  // and the editors' values.
  const TPresetSlot before = onAir;
  StampPresetVersions(onAir);
  Call(PresetFromControls, onAir);
  if (!evenUnchanged && !PresetEditsDiffer(before, onAir)) return TOnAirSend::Unchanged;
  if (!write_ || !write_(itPreset, kOnAirSlot, {RecordBytes(onAir), sizeof onAir}, sizeof onAir)) {
    onAir = before;
    return TOnAirSend::Failed;
  }
  KeepSentOnAirPreset(presets_);
  Call(OnFillPresetLists);
  Call(OnShowSetup);
  return TOnAirSend::Sent;
}

TLoadedPresetOnAir TPresetOnAir::PutLoadedPresetOnAir(const TPresetSlot& loaded, int currentInput) {
  presets_[kModifiedSlot] = loaded;
  presets_[kModifiedSlot].PresetIndex = kModifiedCopyIndex;
  Call(OnFillPresetLists);
  Call(OnSelectPreset, kModifiedListPosition);
  const bool chosen = PutOnAir(kModifiedListPosition, currentInput);
  return {chosen, SendOnAirPreset(true)};
}
