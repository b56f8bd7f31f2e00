#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

WindowActivation::WindowActivation(QObject* parent) : QObject(parent) {
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    previous_ = current_;
    current_ = window;
  });
}

bool WindowActivation::CameFromOwnNonModalWindow(const QWindow* window) const {
  // The activation event may come before or after the focus change is reported.
  const QWindow* from = current_ == window ? previous_.data() : current_.data();
  if (!from || from == window) return false;
  // Dialogs and message boxes are of the dialog type, modal or not, also once closed.
  const Qt::WindowFlags type = from->flags() & Qt::WindowType_Mask;
  return type == Qt::Window && from->modality() == Qt::NonModal;
}
