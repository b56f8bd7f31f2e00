#pragma once
// The system file (".kvansys"): the system setup record kept as INI keys. Section "SetupInfo"
// holds the console's version (SYS_MAJ, SYS_MIN); the record's keys lie in "ProcSetup" on preset
// models and in "CoderSetup" on all others, and which of them a file carries depends on the
// model. A load reads every key into a copy of the record and hands the copy over only when all
// of it was read; bytes that no key names keep their values. Nothing is sent: the operator sends
// the loaded record with "Update".
#include <QString>

#include <functional>

#include "console/core/device/FileResult.h"
#include "console/core/processor/ProcessorRecords.h"
#include "platform/IniFile.h"

// The console's own major and minor version (SYS_MAJ, SYS_MIN), written into every system file.
struct TConsoleVersion {
  int Major;
  int Minor;
};

// SplitMode.MaxSplitTime of a file that lacks it: the low 8 bits of 300, the byte that a device
// set up from such a file has always held.
inline constexpr int kMaxSplitTimeDefault = 300 & 0xFF;

// "ProcSetup" on preset models, "CoderSetup" on all others.
QString SetupSectionName(const TSetupModel& model);

// The question asked before a file of another console version is loaded; it names the
// console's own version.
QString OtherReleaseQuestion(TConsoleVersion version);
// The question asked before a file that holds none of the record's keys for the device's model
// (a file of another kind of device) is loaded.
inline constexpr char kNoSettingsForModelQuestion[] =
    "The file being loaded holds no settings for this kind of device.\r\n"
    "Loading it sets every value to its default.\r\nContinue loading?";
// Asks the operator; true for Yes.
using TAskContinue = std::function<bool(const QString& question)>;

// Reads the record's keys into `record`. A file of another version, or one that holds none of
// the model's keys, is loaded only when `ask` answers Yes (Cancelled otherwise). A value outside its field's
// range fails the load. The record changes only when the result is Done. MPXPowerLimiterActive and
// MPXPowerLimiterLevel are applied only on models whose bytes 100 and 101 are the MPX power limiter.
TFileResult LoadSystemSetup(TSetupRecord& record, const IniFile& ini, const TSetupModel& model,
                            TConsoleVersion version, const TAskContinue& ask);
// Writes the version keys and the record's keys in their order.
void SaveSystemSetup(const TSetupRecord& record, IniFile& ini, const TSetupModel& model,
                     TConsoleVersion version);

// The same on a file: "Load System Configuration" and "Save System Configuration". A failed save
// leaves the file on disk as it was.
TFileResult LoadSystemFile(const QString& path, TSetupRecord& record, const TSetupModel& model,
                           TConsoleVersion version, const TAskContinue& ask);
TFileResult SaveSystemFile(const QString& path, const TSetupRecord& record, const TSetupModel& model,
                           TConsoleVersion version);
