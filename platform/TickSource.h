#pragma once
// The system's 32-bit millisecond tick count, as the waits measure time. Tests replace the
// source to start the count near its wrap.
#include <QtGlobal>
#include <functional>

namespace ticks {

quint32 GetTickCount();
// An empty function restores the real source.
void SetTickSource(std::function<quint32()> source);

}  // namespace ticks
