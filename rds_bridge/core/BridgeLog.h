#pragma once
// The bridge's log lines: the stamp that starts each line, the cleaning of text that comes from
// outside, and the day log, one file per calendar day that receives every line when SaveLog is on.
#include <QDate>
#include <QString>

// "dd/mm/yy hh:mm:ss" of the bridge clock, without a trailing blank.
QString LogTimestamp();

// The text with every control character (line breaks included) and every Unicode line or
// paragraph separator replaced by a blank, so that one log call gives exactly one line.
QString CleanLogText(const QString& text);

// The day log of a day: prefix + "dd-mm-yyyy.txt".
QString DayLogFileName(const QString& prefix, const QDate& day);

// Appends "hh:mm:ss: " + line + CR LF, in Windows-1252, to today's day log of `prefix`. The file
// is opened and closed for this one line, which goes whole or not at all: a line that cannot be
// written leaves the log as it was. Returns an empty text, or the file and why the line was not
// written.
QString AppendDayLog(const QString& prefix, const QString& line);
