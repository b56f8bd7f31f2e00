#pragma once
// The system's 32-bit millisecond tick count, as the waits and pauses measure time. Tests replace
// the source to start the count near its wrap, or to move it on by hand.
#include <QtGlobal>
#include <functional>

namespace ticks {

quint32 GetTickCount();
// An empty function restores the real source.
void SetTickSource(std::function<quint32()> source);
// A plain pause of `ms` milliseconds on the tick count: the thread sleeps and handles nothing.
void Sleep(quint32 ms);

}  // namespace ticks
