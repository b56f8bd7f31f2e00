#pragma once
// Serial ports keep the COM numbers 1..255 that settings files store and windows show. A number
// names a device through a "comports" folder of symbolic links COM<n> (the folder named by
// COMPORTS_DIR, else the one beside the settings files), else through a fixed table:
// COM1-100 /dev/ttyS0-99, COM101-200 /dev/ttyUSB0-99, COM201-255 /dev/ttyACM0-54.
#include <QString>

namespace comports {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 255;

// The folders searched for COM<n> links, in order (those that are set).
QStringList LinkFolders(const QString& settingsFolder);
// The device path of COM<n>; empty for a number outside 1..255.
QString DevicePath(int n, const QString& settingsFolder);
// The fixed-table device of COM<n>, ignoring any link folder.
QString TableDevicePath(int n);

}  // namespace comports
