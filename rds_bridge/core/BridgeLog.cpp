/*
 * Formats the bridge clock's time into log stamps and day-log names, flattens outside text to one
 * line, and appends stamped lines to the day log.
 */
#include "rds_bridge/core/BridgeLog.h"

#include "platform/WholeFileWrite.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/BridgeClock.h"

QString LogTimestamp() {
  return bridgeclock::Now().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
}

QString CleanLogText(const QString& text) {
  QString out = text;
  // The memo also breaks lines at the Unicode line and paragraph separators.
  for (QChar& c : out)
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = u' ';
  return out;
}

QString DayLogFileName(const QString& prefix, const QDate& day) {
  return prefix + day.toString(QStringLiteral("dd-MM-yyyy")) + ".txt";
}

QString AppendDayLog(const QString& prefix, const QString& line) {
  const QDateTime now = bridgeclock::Now();
  const QString path = DayLogFileName(prefix, now.date());
  // The line's stamp and its file's date come from one clock read, so a line written at midnight
  // lands in the day it is stamped with.
  const QByteArray bytes = win1252::Encode(now.toString(QStringLiteral("hh:mm:ss")) + ": " + line) + "\r\n";
  const QString error = AppendWhole(path, bytes);
  return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(path, error);
}
