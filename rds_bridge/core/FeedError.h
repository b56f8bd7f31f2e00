#pragma once
// Why a now-playing file could not be read. The pass retries on it and finally logs the class
// name and the message ("<class>raised <message>"), as the bridge logs every failure it survives.
#include <QString>

struct FeedError {
  QString className;  // "EFOpenError" (the file) or "EXmlParseError" (its content)
  QString message;
};
