#include "console/XcbRepaints.h"

#include <QByteArray>

void PreferRepaintsWithoutXSharedMemory() {
  // Qt asks only whether the variable is set.
  qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}
