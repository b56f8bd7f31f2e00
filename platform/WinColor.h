#pragma once
// Windows colour values (0x00BBGGRR), as settings and the window designs give them.
#include <QColor>
#include <QtGlobal>

inline QColor ColorFromWin(quint32 bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline quint32 WinFromColor(const QColor& c) {
  return static_cast<quint32>(c.red()) | static_cast<quint32>(c.green()) << 8 |
         static_cast<quint32>(c.blue()) << 16;
}
