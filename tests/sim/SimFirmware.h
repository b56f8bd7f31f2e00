#pragma once
// Firmware files as the tests and benchmarks hand them to the loader: Intel HEX text of a list
// of runs, and firmware containers holding several items.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace simfw {

struct Run {
  quint32 address;
  QByteArray data;
};

// Records of up to `perRecord` bytes, an extended linear address record (type 04) wherever the
// upper 16 bits change, and the end-of-file record; CR LF line breaks.
QByteArray HexText(const QList<Run>& runs, int perRecord = 16);

// A pattern image of `size` bytes (no two neighbouring bytes alike).
QByteArray Pattern(int size, int seed = 0);

struct ContainerItem {
  quint8 target = 0;  // 0 main, 1 subsystem, 2 signal processor
  quint8 type = 0;    // 0 Intel HEX, 1 binary
  quint32 flags = 0;  // bit 0 scrambled (the data is scrambled here), bit 1 compressed
  QByteArray firmwareRevision = "1.0.0";
  QByteArray persistentRevision = "1";
  QByteArray data;
  QByteArray headerString = "<PgmFile>";
  quint32 headerId = 0x2710;
  // The length written in the header; -1: the data's.
  qint64 statedLength = -1;
};

// The main header (revision `revision`, FilesCount `count`, -1: the items') and the items.
QByteArray Container(const QList<ContainerItem>& items, quint32 revision = 1, qint64 count = -1);

}  // namespace simfw
