#pragma once
// tressik.ini: reading every key into the bridge's settings (writing back the few keys that must
// be present), and saving the settings the operator can change. Keys keep the file's order and
// every line the program does not write; the eleven texts that may hold spaces at their ends are
// stored with the byte 0xFF for each space, since the INI rules trim blanks.
#include <QByteArray>
#include <QString>

class TMycomm;

// What the settings file sets on the main window and its objects besides the process-wide values.
struct TWindowSettings {
  QString IdleString = QString(64, u' ');  // `RtextIdleString`, the UECP sender's idle RadioText
  bool Velmorastendiqua = false;           // customer compatibility mode, from `Custom`
  bool DebugPageShown = false;             // `Debug`/`Active`
  bool RawXml = false;                     // `RawXML`, the hidden check box "Use raw XML parser"
  QString AltFile;                         // `AltFileName`
};

// The word that switches the customer compatibility mode on, compared upper-cased.
inline constexpr char kCustomerWord[] = "VELMORASTENDIQUA";

// "c:\\feeds\\now.xml" or "/srv/feeds/now.xml": the folder with its separator, and the name.
void SplitFolderAndName(const QString& path, QString& folder, QString& name);

// True when a text value reads back from tressik.ini as it was written: every character in the
// file's code page, no line break, no blank at either end (values are trimmed).
bool SettingsFileHolds(const QString& value);

QByteArray ReplaceChar(QByteArray text, char oldByte, char newByte);
QByteArray SpacesToFF(const QByteArray& text);
QByteArray FFToSpaces(const QByteArray& text);

// Reads the file at `iniPath` into AppSettings, the encoder connection `port` (address, port,
// serial or TCP/UDP) and `window`. Keys that must be present are written back when missing; when
// that write fails every key is still read, and the reason is returned (empty on success).
QString ReadSettings(const QString& iniPath, TMycomm& port, TWindowSettings& window);

// Saves the settings the operator can change, in their fixed order. Returns the reason when the
// file could not be written (empty on success); the file is then left as it was.
QString WriteSettings(const QString& iniPath, const TMycomm& port, const TWindowSettings& window);
