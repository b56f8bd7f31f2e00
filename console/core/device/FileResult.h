#pragma once
// The outcome of loading or saving one of the console's own files, and the two file accesses that
// every such load and save goes through: a load opens only a readable regular file of a settings
// file's size, and a save writes the whole content to a temporary file beside the old one and
// renames it over it, so that a failed save leaves the old file as it was.
#include <QString>

#include <optional>

#include "platform/IniFile.h"

enum class TFileOutcome : int {
  Done = 0,
  Cancelled = 1,  // the operator declined a question; nothing was changed
  Failed = 2,     // Error says what failed; nothing was changed
};

struct TFileResult {
  TFileOutcome Outcome = TFileOutcome::Done;
  QString Error;

  bool Ok() const { return Outcome == TFileOutcome::Done; }
  static TFileResult Failure(const QString& error) { return {TFileOutcome::Failed, error}; }
  static TFileResult Cancel() { return {TFileOutcome::Cancelled, {}}; }
};

// The system and preset files hold a few kilobytes; a larger file is not one of them.
inline constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

// The file as an INI object to load from; none, with the reason in `result`, when it is missing,
// not a regular file, unreadable or larger than kMaxSettingsFileSize.
std::optional<IniFile> OpenForLoad(const QString& path, TFileResult& result);
// The file as an INI object to save into: its present content (sections and keys of other
// formats stay) or empty when it does not exist yet; none, with the reason, when what lies there
// could not be loaded (not a regular file, unreadable, too large), which is then left alone.
std::optional<IniFile> OpenForSave(const QString& path, TFileResult& result);
// Writes the INI object's whole content in place of its file (temporary file, then rename).
TFileResult SaveWhole(IniFile& ini);
