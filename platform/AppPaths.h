#pragma once
// "The program's own folder", where each program keeps its settings files: the folder named by
// the program's environment variable when set, else the executable's folder when it is writable,
// else $XDG_CONFIG_HOME/<program>/ (made on demand).
#include <QString>

struct TProgramFolder {
  QString Path;   // absolute, without a trailing "/"
  QString Error;  // why the folder could not be made, in the system's words; empty when it is there
};

TProgramFolder ProgramFolder(const QString& programName, const char* envVariable);
