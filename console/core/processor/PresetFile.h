#pragma once
// The preset file (".kvan3": one preset) and the preset pack (".kvan3pack": the nine slots
// 11..19). A preset is kept as INI keys: section "ProcInfo" with DSP_VERSION 2 and PRESET_VERSION
// 0, section "ProcParams" with the name and the preset's numbers; in a pack preset n (0..8) uses
// the sections "ProcInfo_" + n and "ProcParams_" + n. A load builds the preset from zero bytes,
// the versions, the name and the keys, and hands it over only when all of it was read; a pack
// changes its slots only when all nine presets were read. The slot's PresetIndex and bytes
// 21..23, 25 and 50 are not stored.
#include <QString>

#include <optional>

#include "console/core/device/FileResult.h"
#include "console/core/processor/ProcessorRecords.h"
#include "platform/IniFile.h"

inline constexpr int kPackPresetCount = 9;  // slots 11..19
inline constexpr int kPackFirstSlot = kFirstUserSlot;

// Reads preset n of the INI object (with a suffix, the sections end in "_" + n). Fails, leaving
// the slot as it was, when the versions are not 2 and 0 or a value lies outside its field.
TFileResult LoadPreset(TPresetSlot& slot, const IniFile& ini, bool withSuffix, int n);
// Writes the versions, the name (control characters as spaces, so that the name stays on its line)
// and the numbers.
void SavePreset(const TPresetSlot& slot, IniFile& ini, bool withSuffix, int n);

// The same on a file: "Load preset to OnAir" reads one into a scratch slot, "Save Preset to disk"
// writes one. A failed save leaves the file on disk as it was.
TFileResult LoadPresetFile(const QString& path, TPresetSlot& slot);
TFileResult SavePresetFile(const QString& path, const TPresetSlot& slot);
// The pack: slots 11..19 all together, or none of them.
TFileResult LoadPresetPack(const QString& path, TPresets& presets);
TFileResult SavePresetPack(const QString& path, const TPresets& presets);

// The slot an entry of the "Save Preset to disk" menu saves: entry i (0..8) is slot 11 + i.
std::optional<int> SaveEntrySlot(int entryIndex);
// The file name the save dialog proposes for a menu entry: its text with "&&" back to "&",
// trimmed, followed by "_" (the dialog adds the extension). It is a plain base name: path
// separators and control characters become "_" and leading dots are dropped.
QString ProposedPresetFileName(const QString& entryText);
