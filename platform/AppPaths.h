#pragma once
// "The program's own folder", where each program keeps its settings files: the folder named by
// the program's environment variable when set, else the executable's folder when it is writable,
// else $XDG_CONFIG_HOME/<program>/ (created on demand).
#include <QString>

QString ProgramFolder(const QString& programName, const char* envVariable);
