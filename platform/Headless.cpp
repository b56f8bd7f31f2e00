#include "platform/Headless.h"

#include <QGuiApplication>

bool RunsHeadless() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QString NoDisplayLine(const QString& program) {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const bool needsDisplay = platform.isEmpty() || platform.startsWith(QLatin1String("xcb")) ||
                            platform.startsWith(QLatin1String("wayland"));
  if (!needsDisplay || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return {};
  return program +
         QStringLiteral(
             " needs a display, and none is set (DISPLAY or WAYLAND_DISPLAY): start it on a desktop, "
             "with xvfb-run, or with QT_QPA_PLATFORM=offscreen");
}
