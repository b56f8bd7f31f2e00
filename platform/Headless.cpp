/*
 * Compares the Qt platform plugin's name with the two windowless platforms.
 */
#include "platform/Headless.h"

#include <QGuiApplication>

bool RunsHeadless() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
