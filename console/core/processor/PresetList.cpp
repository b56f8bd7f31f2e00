/*
 * Picks a list entry's colour from its position range and builds the save-menu texts from the
 * slots, using ChangeColorBrightness and TrimControls from the device utilities.
 */
#include "console/core/processor/PresetList.h"

#include "device_comm/T_Utils.h"

namespace {

// As red, green and blue: (0x55, 0xA6, 0xFF), (0x55, 0xFF, 0x88), (0xFF, 0x9F, 0x40).
constexpr quint32 kFactoryColour = 0xFFA655;
constexpr quint32 kUserColour = 0x88FF55;
constexpr quint32 kModifiedColour = 0x409FFF;
// A list position is its slot minus one, so the user presets start at position 10.
constexpr int kFirstUserPosition = kFirstUserSlot - 1;
constexpr int kSelectedShade = -45;
constexpr int kShade = -80;

}  // namespace

quint32 PresetEntryColour(int position, bool selected) {
  // Positions below 10 are factory, 10..17 user, and 18 or above the modified copy.
  const quint32 base = position < kFirstUserPosition      ? kFactoryColour
                       : position < kModifiedListPosition ? kUserColour
                                                          : kModifiedColour;
  return ChangeColorBrightness(base, selected ? kSelectedShade : kShade);
}

std::optional<QString> SaveMenuEntry(const TPresets& presets, int slot) {
  QString text;
  if (slot >= kFirstUserSlot && slot < kFirstUserSlot + kUserPresetCount)
    text = QString::asprintf("USR %2.2d ", slot - kFirstUserSlot);
  else if (slot == kModifiedSlot && ModifiedCopyListed(presets))
    text = QStringLiteral("MOD ");
  else
    return std::nullopt;
  text += TrimControls(PresetName(presets[static_cast<size_t>(slot)]));
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
