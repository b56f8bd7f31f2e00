#pragma once
// The kinds of file the console's open and save dialogs offer: the description and extension of
// each, and the filter text a file dialog takes ("KVANSYS Files (*.kvansys)").
#include <QString>

struct TFileKind {
  const char* Description;
  const char* Extension;  // also the default extension a save adds
};

inline constexpr TFileKind kSystemFileType{"KVANSYS Files", "kvansys"};
inline constexpr TFileKind kPresetFileType{"KVAN3 Files", "kvan3"};
inline constexpr TFileKind kPresetPackType{"KVAN3Pack Files", "kvan3pack"};
inline constexpr TFileKind kRdsFileType{"RDS Files", "rds"};

inline QString DialogFilter(const TFileKind& type) {
  return QStringLiteral("%1 (*.%2)").arg(QLatin1String(type.Description), QLatin1String(type.Extension));
}
