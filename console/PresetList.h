#pragma once
// What the presets page makes of the preset slots, worked out without a window: the colour of a
// list entry, the entries of the "Save Preset to disk" menu, and the setup byte that takes the
// preset choice of the input on air.
#include <QString>
#include <QtGlobal>

#include <optional>

#include "console/ProcessorRecords.h"

// Background of the list entry at `position` (0x00BBGGRR): factory presets (0..9), user presets
// (10..17) and the modified copy (18) each have their colour, darkened less when selected.
quint32 PresetEntryColour(int position, bool selected);

// The save-menu entry of user slot 11..18 ("USR 00 name".."USR 07 name") and of slot 19 while it
// is listed ("MOD name"): the name without leading and trailing blanks, every "&" doubled so that
// the menu shows it as a plain character. None for any other slot.
std::optional<QString> SaveMenuEntry(const TPresets& presets, int slot);

// The setup byte that holds the preset of input `input` when each input has its own
// (Dep_Preset_Anlg, Dep_Preset_Dig, Dep_Preset_Net). Only inputs 0..2 have one; any other number
// (the meters may report anything) counts as no input known.
std::optional<int> DepPresetOffset(int input);
