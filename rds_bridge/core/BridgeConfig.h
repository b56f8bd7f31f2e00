#pragma once
// tressik.ini: the bridge's settings read (writing back the few keys that must be present) and
// saved, key by key through one table. Keys keep the file's order and every line the program does
// not write; the eleven texts that may hold spaces at their ends are stored with the byte 0xFF for
// each space, since the INI rules trim blanks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>

#include "platform/AppPaths.h"
#include "rds_bridge/core/BridgeSettings.h"

class IniFile;

// The word that switches the customer compatibility mode on, compared upper-cased.
inline constexpr char kCustomerWord[] = "VELMORASTENDIQUA";

// One key of tressik.ini and the field of the settings that holds it.
struct TSettingsKey {
  const char* Section;
  const char* Key;
  bool WrittenBack;  // the read writes the default when the file lacks the key
  bool Saved;        // the save writes the key
  // Sets the field, which holds its default, to what the file holds; a missing key, or a value the
  // field cannot take, keeps the default. For a value the field does not take as written, returns
  // why and what is used instead ("is not a number: the default, 600, is used"), else nothing.
  QString (*Read)(const IniFile& ini, const TSettingsKey& key, TBridgeSettings& settings);
  // Writes the field; null for a key the program only reads.
  void (*Write)(IniFile& ini, const TSettingsKey& key, const TBridgeSettings& settings);
};

// Every key, section by section in the order a fresh file gets them: the read writes back the
// missing keys in this order and the save writes its keys in this order.
std::span<const TSettingsKey> SettingsKeys();

// The folder of tressik.ini, the day logs and the bridge's other files, made when missing.
TProgramFolder BridgeFolder();
// Its path with a trailing "/".
QString ProgramDir();

// "c:\\feeds\\now.xml" or "/srv/feeds/now.xml": the folder with its separator, and the name.
void SplitFolderAndName(const QString& path, QString& folder, QString& name);

// True when a text value reads back from tressik.ini as it was written: every character in the
// file's code page, no line break, no blank at either end (values are trimmed).
bool SettingsFileHolds(const QString& value);

QByteArray ReplaceChar(QByteArray text, char oldByte, char newByte);
QByteArray SpacesToFF(const QByteArray& text);
QByteArray FFToSpaces(const QByteArray& text);

// Reads the file at `iniPath` into `settings`, each key the file lacks at its default. Keys that
// must be present are written back when missing; when that write fails every key is still read,
// and the reason is returned (empty on success). Each value that its key does not take as written
// is named in `invalid`, one line each: the key and the value as written, why, and what is used
// ("EnableRT=yes is not a number (0 off, 1 on): the default, 0, is used").
QString ReadSettings(const QString& iniPath, TBridgeSettings& settings, QStringList& invalid);

// Saves the settings the operator can change, in their fixed order. Returns the reason when the
// file could not be written (empty on success), in the system's words; the file is then left as
// it was.
QString WriteSettings(const QString& iniPath, const TBridgeSettings& settings);
