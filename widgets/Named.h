#pragma once
// Gives a new control its name (the name the windows' handlers and the tests find it by) and
// hands it back, so that a control is made and named in one expression.
#include <QCheckBox>
#include <QLabel>

template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// A label; unnamed when no name is given (a caption nothing looks up).
inline QLabel* NamedLabel(const QString& text, QWidget* parent, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  return name ? Named(label, name) : label;
}

inline QCheckBox* NamedCheck(const QString& text, QWidget* parent, const char* name) {
  return Named(new QCheckBox(text, parent), name);
}
