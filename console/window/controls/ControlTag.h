#pragma once
// The "Tag" of a control: a number the window's design gives it (a dynamic property "Tag").
class QObject;

// The Tag of `control`, 0 when unset or when there is no control.
int TagOf(const QObject* control);
void SetTag(QObject* control, int tag);
