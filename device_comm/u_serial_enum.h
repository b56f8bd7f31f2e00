#pragma once
// The serial ports that are present and free to open, each as "COMn" + separator + a friendly
// name made of the device's description and its kernel name, e.g. "COM101:FT232R USB UART
// (ttyUSB0)". Ports are found through the COM-number mapping (the comports folder, then the fixed
// table). No list at all when no port qualifies.
#include <QString>
#include <QStringList>
#include <optional>

std::optional<QStringList> EnumComPorts(const QString& separator, const QString& settingsFolder);
