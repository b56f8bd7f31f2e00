/*
 * Gives the offscreen platform setting that loads the test screens, and finds a connected screen
 * by name, adding a non-fatal test failure when no screen matches.
 */
#include "tests/common/TestScreens.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

namespace testscreens {

const char* Platform() {
  // TEST_SCREENS is a string literal joined to this prefix at compile time, so no allocation is
  // made.
  return "offscreen:configfile=" TEST_SCREENS;
}

QScreen* Named(const char* name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == QLatin1String(name)) return s;
  ADD_FAILURE() << "no screen \"" << name << "\": run with QT_QPA_PLATFORM unset or offscreen, which gives "
                << Platform();
  return nullptr;
}

}  // namespace testscreens
