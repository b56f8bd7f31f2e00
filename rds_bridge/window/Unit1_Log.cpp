// The log memo below the pages and the day log.
#include <QPlainTextEdit>
#include <QTextBlock>

#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/window/Unit1.h"

void TForm1::AddLogLine(const QString& line) {
  // The memo keeps the newest 1023 lines by itself (its block limit).
  Memo2->appendPlainText(CleanLogText(line));
  Memo2Change();
}

void TForm1::Memo2Change() {
  if (Memo2->document()->isEmpty()) return;
  if (Settings.SaveLog) WriteDayLogLine(Memo2->document()->lastBlock().text());
}

void TForm1::WriteDayLogLine(const QString& line) {
  const QString error = AppendDayLog(ProgramDir() + "log_", line);
  if (error.isEmpty()) {
    dayLogFailing_ = false;
    return;
  }
  // One warning on the standard error and in the memo for a day log that cannot be written, not
  // one per line, until a line goes again; it does not go to the day log itself.
  if (dayLogFailing_) return;
  dayLogFailing_ = true;
  const QString warning = "Day log not written: " + error;
  qWarning("%s", qPrintable(warning));
  Memo2->appendPlainText(CleanLogText(LogTimestamp() + warning));
}

void TForm1::Clear1Click() {
  Memo2->clear();
}

void TForm1::LogTcpError(QObject*) {
  if (Settings.SaveLog) WriteDayLogLine(QStringLiteral("TCP ERROR"));
}
