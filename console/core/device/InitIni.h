#pragma once
// init.ini, the console's settings file: the connection (interface, serial port, device address
// and port), three options, the window position and the stored passcode. Windows INI rules through
// IniFile; every change is written at once; the file is kept readable by its owner only, as it
// holds the (enciphered) passcode.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace initini {

inline constexpr char kFileName[] = "init.ini";
inline constexpr char kGeneral[] = "General";
inline constexpr char kWindowPos[] = "WindowPos";
inline constexpr char kDefaultPassCode[] = "8162";
inline constexpr int kDefaultIpPort = 54000;

enum TCommInterface : int { ciSerial = 0, ciTcp = 1, ciUdp = 2 };

// A value that is not valid is named in Invalid and read as none: a port number as 0, an interface
// as -1, a passcode as the default passcode. Missing or empty, a key reads as its default.
struct TInitSettings {
  int Serialport = 1;  // COM number
  QString IpAddress;
  int IpPort = kDefaultIpPort;
  int CommInterface = ciSerial;  // a stored value above 2 reads as serial
  bool AsciiSafe = true;
  bool Allow875Af = false;
  bool UsPty = false;
  // The text for the passcode field; none when the stored passcode is a number outside 0..9999
  // (the field keeps what it holds).
  std::optional<QString> PassCode;
  int WindowLeft = 0;
  int WindowTop = 0;
  // Why the keys the read writes back could not be written; empty when they were, or when none
  // was missing.
  QString WriteError;
  // One line for each value that is not valid: the key and value as written, what the console does.
  QStringList Invalid;
};

// Reads the file (missing: all defaults; the window position defaults to the one given). Option
// keys that are missing, and the passcode when missing or empty, are written back with their
// defaults; a failed write changes nothing of what was read.
TInitSettings ReadInitSettings(const QString& path, int currentLeft, int currentTop);

// What the window saves after a connect, a change of serial port and at close; empty when
// written, else why not. A port number that cannot be a port (an IP port outside 1..65535, a serial
// port outside 1..255), an interface that is none and a window position that is not given are not
// written: the file keeps what the user wrote there.
struct TSavedConnection {
  QString IpAddress;
  int IpPort = kDefaultIpPort;
  int CommInterface = ciSerial;
  int Serialport = 1;
  std::optional<QPoint> WindowPos;
};
QString WriteConnection(const QString& path, const TSavedConnection& c);

// Stores the passcode text enciphered under the passcode key; empty when written, else why not.
QString WritePassCode(const QString& path, const QString& passCode);

}  // namespace initini
