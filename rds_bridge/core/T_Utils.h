#pragma once
// The bridge's small utilities: a wait that keeps the window running until a test succeeds, the
// message-pumping wait shared with the console, and SplitQuoted, the one text splitter of the
// bridge (dynamic-PS words, command strings, raw-text fields, word-filter lines).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "device_comm/T_Utils.h"

// Handles window messages and calls `test` until it returns true or `timeoutMs` have passed;
// returns the last result. Messages are handled and the test called at least once; an empty
// test returns false at once, handling nothing.
bool WaitForCondition(quint32 timeoutMs, const std::function<bool()>& test);

// Cuts `content` into items at the bytes of `separators` (and NUL, CR, LF and the double quote),
// skipping the bytes of `whiteSpace` (and CR, LF) before each item. A double-quoted stretch,
// quotes included, stays in one item even across separators; an unclosed quote runs to the end.
// Items are appended to `items` (never cleared); empty items are not added; trailing blanks of
// an item stay. Characters above 0xFF never separate. Returns the number of items added.
int SplitQuoted(const QByteArray& separators, const QByteArray& whiteSpace, const QString& content,
                QStringList* items);
