#pragma once
// The kinds of file the console's open and save dialogs offer: the description and extension of
// each, and the filter text a file dialog takes ("KVANSYS Files (*.kvansys)").
#include <QString>

struct TFileType {
  const char* Description;
  const char* Extension;  // also the default extension a save adds
};

inline constexpr TFileType kSystemFileType{"KVANSYS Files", "kvansys"};
inline constexpr TFileType kPresetFileType{"KVAN3 Files", "kvan3"};
inline constexpr TFileType kPresetPackType{"KVAN3Pack Files", "kvan3pack"};

inline QString DialogFilter(const TFileType& type) {
  return QStringLiteral("%1 (*.%2)").arg(QLatin1String(type.Description), QLatin1String(type.Extension));
}
