#include "platform/WindowingStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPluginLoader>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// A windowing setting and where it came from: one of Qt's options or an environment variable.
struct Setting {
  QString value;
  QString from;
};

// The value of Qt's option (written with one dash or two; the last one counts, as for Qt), else
// of the environment variable.
Setting Chosen(int argc, char** argv, const char* option, const char* variable) {
  Setting chosen{qEnvironmentVariable(variable), QString::fromLatin1(variable)};
  for (int i = 1; i + 1 < argc; ++i) {
    QByteArray arg(argv[i]);
    if (arg.startsWith("--")) arg.remove(0, 1);
    if (arg == option) chosen = {QString::fromLocal8Bit(argv[++i]), QString::fromLatin1(option)};
  }
  return chosen;
}

// Whether Qt has a platform plugin for `key` where it looks for them.
bool HasPlatformPlugin(const QString& key) {
  QStringList folders;
  if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) folders << own;
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) {
      const QJsonObject meta =
          QPluginLoader(dir.filePath(file)).metaData().value(QStringLiteral("MetaData")).toObject();
      for (const QJsonValue& k : meta.value(QStringLiteral("Keys")).toArray())
        if (k.toString().compare(key, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// What the start knows while Qt's messages are held.
struct Starting {
  QString program;
  Setting platform;
  Setting display;
  QList<HeldMessage> held;
};
Starting* starting = nullptr;

QString WhyNoWindow(const Starting& s) {
  const QString waysToStart = QStringLiteral(
      "start it on an X11 desktop (on Wayland, through XWayland), with xvfb-run, or with "
      "QT_QPA_PLATFORM=offscreen");
  // "name:options", or several names separated by ";" of which Qt tries the first first.
  const QString key = s.platform.value.section(u';', 0, 0).section(u':', 0, 0);
  if (!HasPlatformPlugin(key))
    return QStringLiteral(
               "%1 cannot use the window platform \"%2\" (%3), for which Qt has no plugin here: start it "
               "with QT_QPA_PLATFORM=xcb (X11; on Wayland, XWayland), with xvfb-run, or with "
               "QT_QPA_PLATFORM=offscreen")
        .arg(s.program, s.platform.value, s.platform.from);
  if (key == QLatin1String("xcb")) {
    if (s.display.value.isEmpty())
      return s.program + QStringLiteral(" needs an X display, and none is set (DISPLAY): ") + waysToStart;
    return QStringLiteral("%1 cannot reach the X display \"%2\" (%3): ")
               .arg(s.program, s.display.value, s.display.from) +
           waysToStart;
  }
  return QStringLiteral("%1 cannot open its window on the window platform \"%2\" (%3): ")
             .arg(s.program, s.platform.value, s.platform.from) +
         waysToStart;
}

// Ends the program with the one line that says why it has no window, Qt's held messages dropped.
[[noreturn]] void EndWithoutWindow() {
  std::fprintf(stderr, "%s\n", qPrintable(WhyNoWindow(*starting)));
  std::fflush(stderr);
  std::_Exit(1);
}

// Holds Qt's messages; its fatal one (no platform plugin could start) ends the program.
void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) EndWithoutWindow();
  starting->held.append({type, QByteArray(context.category), text});
}

void GiveOn(const HeldMessage& m) {
  const QMessageLogger log(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
  const QByteArray text = m.text.toUtf8();
  switch (m.type) {
    case QtDebugMsg:
      log.debug("%s", text.constData());
      break;
    case QtInfoMsg:
      log.info("%s", text.constData());
      break;
    case QtCriticalMsg:
      log.critical("%s", text.constData());
      break;
    default:
      log.warning("%s", text.constData());
      break;
  }
}

}  // namespace

void StartWindowing(const QString& program, int argc, char** argv,
                    const std::function<void()>& makeApplication) {
  Starting s{program,
             Chosen(argc, argv, "-platform", "QT_QPA_PLATFORM"),
             Chosen(argc, argv, "-display", "DISPLAY"),
             {}};
  if (s.platform.value.isEmpty()) {
    // X11, on a Wayland desktop through XWayland, even where Qt's Wayland plugin is installed.
    s.platform = {QStringLiteral("xcb"), QStringLiteral("the default")};
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  starting = &s;
  const QtMessageHandler previous = qInstallMessageHandler(HoldOrEnd);
  makeApplication();
  // A platform that started without a screen (linuxfb without a framebuffer) fails only when the
  // first window is made, with Qt's abort: said here, while its messages are still held.
  if (QGuiApplication::screens().isEmpty()) EndWithoutWindow();
  qInstallMessageHandler(previous);
  starting = nullptr;
  for (const HeldMessage& m : s.held) GiveOn(m);
}
