#pragma once
// ".rds" files: the RDS editor's whole data set in an INI text file of two sections, [Version]
// (FileVersionMaj, FileVersionMin) and [RDSSettings] (station ID, the 24 PS entries, the 24 AF
// lists with their names, PTY, PI, the 24 RadioTexts, the flag and DI boxes, the RDS mute box).
// Text is stored in the 8-bit code page; the leading spaces of PS and RadioText texts are stored
// as 0xFF characters, since the file keeps no blanks around a value. A line of the file holds no
// line break: a save writes one as a space. A load gives each text as a save writes it back, so
// that a file loaded, saved and loaded again gives the same data set.
//
// A save is written whole to a temporary file and renamed over the old one, keeping the other
// keys of an existing file. A load reads the whole file before anything is shown, so that a file
// that cannot be read, or holds a bad value, changes nothing.
#include <QByteArray>
#include <QString>

#include <array>

#include "console/core/rds/AfLists.h"

class IniFile;

// One PS or RadioText row: the text and the duration.
struct TRdsTextEntry {
  QString Text;
  int Duration = 0;
};

// What the file holds of the editor.
struct TRdsDataSet {
  QString StationId;
  std::array<TRdsTextEntry, kPsCount> Ps;
  std::array<TRdsTextEntry, kRtCount> Rt;
  TAfLists AfLists;
  int Pty = 0;
  QString PiText;
  bool Tp = false;
  bool Ta = false;
  bool Music = false;
  bool Stereo = false;
  bool ArtificialHead = false;
  bool Compressed = false;
  bool RadioTextEnabled = false;
  bool RdsAudioMute = false;
};

struct TRdsFileVersion {
  int Maj = 0;
  int Min = 0;
};
inline constexpr char kRdsFileVersionQuestion[] =
    "File being loaded has a different version.\r\nDo you wish to continue ?";

// Each character of the text's leading run of `from` replaced by `to`.
QByteArray ReplaceLeadingChar(const QByteArray& text, char from, char to);

// The keys of the data set written into `ini`, in the file's order.
void WriteRdsSettings(IniFile& ini, const TRdsDataSet& data, TRdsFileVersion version);

struct TRdsFileLoad {
  bool Ok = false;
  QString Error;  // what failed
  TRdsFileVersion Version;
  // As read; a missing key, or one with an empty value, gives its default: 8-space PS texts,
  // durations 5, empty RadioTexts, empty lists, PTY 9, PI 5000, boxes unticked. Texts and names
  // are cut to their fields.
  TRdsDataSet Data;
  // FileVersionMin is above 0: the file offers the RDS mute box and RdsAudioMute was read.
  bool MuteOffered = false;
};
// Reads the data set; AF codes outside `lowestAfFreq`..107.9 MHz load as empty slots. A missing
// FileVersionMin is taken as `currentVersionMin`. A key that holds a value other than a number
// where one belongs, or a programme type outside 0..31, fails the read.
TRdsFileLoad ReadRdsSettings(const IniFile& ini, double lowestAfFreq, int currentVersionMin);

// The file at `path` read whole; a missing file reads as one without keys.
TRdsFileLoad LoadRdsFile(const QString& path, double lowestAfFreq, int currentVersionMin);
// The data set written over the file at `path`; empty, or what failed (the old file is kept).
QString SaveRdsFile(const QString& path, const TRdsDataSet& data, TRdsFileVersion version);
