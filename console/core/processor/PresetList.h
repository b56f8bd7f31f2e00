#pragma once
// What the presets page makes of the preset slots, worked out without a window: the colour of a
// list entry and the entries of the "Save Preset to disk" menu.
#include <QString>
#include <QtGlobal>

#include <optional>

#include "console/core/processor/ProcessorRecords.h"

// Background of the list entry at `position` (0x00BBGGRR): factory presets (0..9), user presets
// (10..17) and the modified copy (18) each have their colour, darkened less when selected.
quint32 PresetEntryColour(int position, bool selected);

// The save-menu entry of user slot 11..18 ("USR 00 name".."USR 07 name") and of slot 19 while it
// is listed ("MOD name"): the name without leading and trailing blanks, every "&" doubled so that
// the menu shows it as a plain character. None for any other slot.
std::optional<QString> SaveMenuEntry(const TPresets& presets, int slot);
