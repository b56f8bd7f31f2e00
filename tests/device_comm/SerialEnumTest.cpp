/*
 * Checks that serial port enumeration lists each comports/COMn link whose pty is present and free,
 * as COMn with its pty name, leaves out a link to a missing file, and drops a port once another
 * QSerialPort holds it open.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QSerialPort>
#include <QTemporaryDir>

#include "device_comm/u_serial_enum.h"
#include "tests/sim/SimTransport.h"

namespace {

// Keeps only the entries backed by a pty, so other serial ports of the machine don't affect the
// comparison; no result gives an empty list.
QStringList Linked(const std::optional<QStringList>& ports) {
  QStringList out;
  if (ports)
    for (const QString& p : *ports)
      if (p.contains("(pts/")) out << p;
  return out;
}

}  // namespace

TEST(SerialEnum, PresentFreePortsAreNamedHeldOnesLeftOut) {
  qunsetenv("COMPORTS_DIR");
  QTemporaryDir settings;
  QDir(settings.path()).mkdir("comports");
  SimTransport a, b;
  ASSERT_TRUE(a.OpenPty(settings.filePath("comports/COM5")));
  ASSERT_TRUE(b.OpenPty(settings.filePath("comports/COM12")));
  ASSERT_TRUE(QFile::link(settings.filePath("gone"), settings.filePath("comports/COM6")));

  const QString aName = a.PtyPath().mid(5), bName = b.PtyPath().mid(5);
  EXPECT_EQ(Linked(EnumComPorts(":", settings.path())),
            QStringList({"COM5:Serial port (" + aName + ")", "COM12:Serial port (" + bName + ")"}));

  QSerialPort holder(b.PtyPath());  // another program has COM12 open
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  EXPECT_EQ(Linked(EnumComPorts(":", settings.path())), QStringList({"COM5:Serial port (" + aName + ")"}));
}
