#pragma once
// init.ini, the console's settings file: the connection (interface, serial port, device address
// and port), three options, the window position and the stored passcode. Windows INI rules through
// IniFile; every change is written at once; the file is kept readable by its owner only, as it
// holds the (enciphered) passcode.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <optional>

namespace initini {

inline constexpr char kFileName[] = "init.ini";
inline constexpr char kGeneral[] = "General";
inline constexpr char kWindowPos[] = "WindowPos";
inline constexpr char kDefaultPassCode[] = "8162";
inline constexpr int kDefaultIpPort = 54000;

enum TCommInterface : int { ciSerial = 0, ciTcp = 1, ciUdp = 2 };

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
};

// Reads the file (missing: all defaults; the window position defaults to the one given). Option
// keys that are missing, and the passcode when missing or empty, are written back with their
// defaults; errors while writing are ignored.
TInitSettings ReadInitSettings(const QString& path, int currentLeft, int currentTop);

// What the window saves after a connect, a change of serial port and at close. A port number that
// cannot be a port (an IP port outside 1..65535, a serial port outside 1..255) is not written: the
// file keeps what the user wrote there; so is a window position that is not given.
struct TSavedConnection {
  QString IpAddress;
  int IpPort = kDefaultIpPort;
  int CommInterface = ciSerial;
  int Serialport = 1;
  std::optional<QPoint> WindowPos;
};
bool WriteConnection(const QString& path, const TSavedConnection& c);

// Stores the passcode text enciphered under the passcode key.
bool WritePassCode(const QString& path, const QString& passCode);

}  // namespace initini
