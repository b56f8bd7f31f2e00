#include "device_comm/u_serial_enum.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSet>

#include "platform/ComPorts.h"

namespace {

QString KernelName(const QString& device) {
  return device.startsWith("/dev/") ? device.mid(5) : QFileInfo(device).fileName();
}

bool CanOpen(const QString& device) {
  QSerialPort port(device);
  if (!port.open(QIODevice::ReadWrite)) return false;
  port.close();
  return true;
}

}  // namespace

std::optional<QStringList> EnumComPorts(const QString& separator, const QString& settingsFolder) {
  QHash<QString, QString> described;  // device path -> description of the ports the system knows
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    described.insert(info.systemLocation(), info.description());

  QStringList ports;
  for (int n = comports::kFirstPort; n <= comports::kLastPort; ++n) {
    const QString device = comports::DevicePath(n, settingsFolder);
    const bool linked = device != comports::TableDevicePath(n);
    // A linked port is present when its link leads to a character device; a table port when the
    // system lists it (a bare /dev/ttyS node without hardware behind it is not a port).
    if (linked ? !QFileInfo(device).exists() : !described.contains(device)) continue;
    if (!CanOpen(device)) continue;
    QString description = described.value(device);
    if (description.isEmpty()) description = QStringLiteral("Serial port");
    ports << QStringLiteral("COM%1").arg(n) + separator + description + " (" + KernelName(device) + ")";
  }
  if (ports.isEmpty()) return std::nullopt;
  return ports;
}
