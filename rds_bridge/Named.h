#pragma once
// Gives a new control its name (the name the windows' handlers and the tests find it by) and
// hands it back, so that a control is made and named in one expression.
#include <QObject>

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}
