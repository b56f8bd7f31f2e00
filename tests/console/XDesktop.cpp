#include "tests/console/XDesktop.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb's replies are malloc'ed.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Hold(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Structure notifications of the root bring the programs' answers to pings.
constexpr std::uint32_t kWatchRoot =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
constexpr std::uint32_t kWatchWindow = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Runs an X tool on the display to its end: what went wrong, empty where nothing did; its output
// into `out`.
QString RunTool(const QString& display, const QString& program, const QStringList& args,
                QString* out = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  p.setProcessEnvironment(env);
  p.start(program, args);
  const bool ran = p.waitForFinished(testsupport::kEventBoundMs) && p.exitStatus() == QProcess::NormalExit &&
                   p.exitCode() == 0;
  if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
  return ran ? QString()
             : program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError());
}

void End(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(testsupport::kEventBoundMs)) {
    p.kill();
    p.waitForFinished();
  }
}

}  // namespace

QStringList XDesktop::MissingPrograms() {
  QStringList missing;
  for (const char* program : {"Xvfb", "openbox", "xrandr"})
    if (QStandardPaths::findExecutable(program).isEmpty()) missing << program;
  return missing;
}

XDesktop::~XDesktop() {
  End(manager_);
  if (x_) xcb_disconnect(x_);
  End(server_);
}

bool XDesktop::Start(QSize size, const QList<QRect>& monitors) {
  size_ = size;
  // The server says its display number on the descriptor given once it takes connections.
  server_.setStandardErrorFile(QProcess::nullDevice());
  server_.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                         QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())});
  while (!server_.canReadLine())
    if (!server_.waitForReadyRead(testsupport::kEventBoundMs)) {
      error_ = "Xvfb did not start: " + server_.errorString();
      return false;
    }
  display_ = ':' + QString::fromLatin1(server_.readLine()).trimmed();
  x_ = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
  if (xcb_connection_has_error(x_)) {
    error_ = "no connection to the X server " + display_;
    return false;
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
  xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &kWatchRoot);
  probe_ = xcb_generate_id(x_);
  xcb_create_window(x_, XCB_COPY_FROM_PARENT, probe_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &kWatchWindow);
  xcb_flush(x_);

  if (!monitors.isEmpty()) {
    // The screen's one output shows the first monitor (and makes it the primary one); the others
    // are parts of the screen without an output, which is what X tells programs of monitors.
    QString outputs;
    error_ = RunTool(display_, "xrandr", {"--query"}, &outputs);
    const QRegularExpressionMatch output =
        QRegularExpression(QStringLiteral("^(\\S+) connected"), QRegularExpression::MultilineOption)
            .match(outputs);
    if (!output.hasMatch()) {
      error_ += "xrandr shows no output on " + display_;
      return false;
    }
    for (int i = 0; i < monitors.size(); ++i) {
      const QRect& m = monitors[i];
      // 96 dots per inch.
      const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                   .arg(m.width())
                                   .arg(m.width() * 254 / 960)
                                   .arg(m.height())
                                   .arg(m.height() * 254 / 960)
                                   .arg(m.x())
                                   .arg(m.y());
      error_ = RunTool(display_, "xrandr",
                       {"--setmonitor", QStringLiteral("monitor%1").arg(i), geometry,
                        i == 0 ? output.captured(1) : "none"});
      if (error_.isEmpty() && i == 0)
        error_ = RunTool(display_, "xrandr", {"--output", output.captured(1), "--primary"});
      if (!error_.isEmpty()) return false;
    }
  }

  // The window manager in a home of its own, with its own settings.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  env.insert("HOME", home_.path());
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    env.insert(folder, home_.path() + '/' + folder);
  manager_.setProcessEnvironment(env);
  manager_.setStandardOutputFile(QProcess::nullDevice());
  manager_.setStandardErrorFile(QProcess::nullDevice());
  manager_.start("openbox", {"--sm-disable"});
  // Running once it says so on the root window, with the free area it keeps.
  if (!WaitFor([this] {
        return !Cardinals(root_, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty() &&
               WorkArea().isValid();
      })) {
    error_ = "openbox did not start on " + display_ + ": " + manager_.errorString();
    return false;
  }
  return true;
}

XDesktop::Window XDesktop::WaitForWindow(qint64 pid) {
  Window found = 0;
  WaitFor([&] {
    for (const Window w : Cardinals(root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
      const QList<std::uint32_t> owner = Cardinals(w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
      if (owner.isEmpty() || owner[0] != pid) continue;
      xcb_change_window_attributes(x_, w, XCB_CW_EVENT_MASK, &kWatchWindow);
      const auto attributes =
          Hold(xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, w), nullptr));
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
          Cardinals(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4)
        found = w;
    }
    return found != 0;
  });
  return found;
}

QRect XDesktop::Client(Window window) {
  const auto geometry = Hold(xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr));
  const auto at =
      Hold(xcb_translate_coordinates_reply(x_, xcb_translate_coordinates(x_, window, root_, 0, 0), nullptr));
  if (!geometry || !at) return {};
  return {at->dst_x, at->dst_y, geometry->width, geometry->height};
}

QRect XDesktop::Frame(Window window) {
  const QList<std::uint32_t> e = Cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  if (e.size() != 4) return {};
  // Left, right, top, bottom.
  return Client(window).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
}

void XDesktop::MoveFrame(Window window, QPoint to) {
  // Gravity north-west (the frame's corner), x and y given, sent by a pager.
  SendToRoot(window, "_NET_MOVERESIZE_WINDOW",
             {XCB_GRAVITY_NORTH_WEST | 1u << 8 | 1u << 9 | 2u << 12, std::uint32_t(to.x()),
              std::uint32_t(to.y()), 0, 0});
}

void XDesktop::Close(Window window) {
  SendToRoot(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

QRect XDesktop::WorkArea() {
  const QList<std::uint32_t> a = Cardinals(root_, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
  return a.size() >= 4 ? QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) : QRect();
}

void XDesktop::SetBottomPanel(int height) {
  const QRect at(0, size_.height() - height, size_.width(), height);
  if (!panel_) {
    panel_ = xcb_generate_id(x_);
    xcb_create_window(x_, XCB_COPY_FROM_PARENT, panel_, root_, at.x(), at.y(), at.width(), at.height(), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::uint32_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(x_, XCB_PROP_MODE_REPLACE, panel_, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dock);
  } else {
    const std::uint32_t geometry[] = {std::uint32_t(at.y()), std::uint32_t(at.height())};
    xcb_configure_window(x_, panel_, XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_HEIGHT, geometry);
  }
  // Left, right, top, bottom; then where along each edge (the bottom one: the screen's width).
  const std::uint32_t strut[12] = {0, 0, 0, std::uint32_t(height),           0, 0, 0, 0,
                                   0, 0, 0, std::uint32_t(size_.width() - 1)};
  xcb_change_property(x_, XCB_PROP_MODE_REPLACE, panel_, Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                      12, strut);
  xcb_change_property(x_, XCB_PROP_MODE_REPLACE, panel_, Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                      strut);
  xcb_map_window(x_, panel_);
  xcb_flush(x_);
}

bool XDesktop::WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    if (done()) return true;
    // Events read while done() waited for its answers are queued already; any of them may have
    // changed what it looks at.
    bool arrived = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
      // A program's answer to a ping goes to the root window.
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type == Atom("WM_PROTOCOLS") && m->data.data32[0] == Atom("_NET_WM_PING"))
          answered_ = m->data.data32[1];
      }
      std::free(e);
      arrived = true;
    }
    if (arrived) continue;
    const qint64 left = ms - t.elapsed();
    if (left <= 0 || xcb_connection_has_error(x_)) return false;
    pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
    ::poll(&fd, 1, int(left));
  }
}

bool XDesktop::Settle(Window window) {
  // The first answer may come before the program has acted on what it handled with the ping (Qt
  // answers at once, and delivers a move after); the second comes after that.
  if (!Ping(window) || !Ping(window)) return false;
  // What the program asked of the window manager is queued for it before this request.
  const char* extents = "_NET_FRAME_EXTENTS";
  xcb_delete_property(x_, probe_, Atom(extents));
  SendToRoot(probe_, "_NET_REQUEST_FRAME_EXTENTS", {});
  return WaitFor([&] { return !Cardinals(probe_, extents, XCB_ATOM_CARDINAL).isEmpty(); });
}

bool XDesktop::Ping(Window window) {
  const std::uint32_t serial = ++pings_;
  Send(window, XCB_EVENT_MASK_NO_EVENT, window, "WM_PROTOCOLS", {Atom("_NET_WM_PING"), serial, window});
  return WaitFor([&] { return answered_ == serial; });
}

std::uint32_t XDesktop::Atom(const char* name) {
  if (const auto it = atoms_.constFind(name); it != atoms_.constEnd()) return *it;
  const auto reply =
      Hold(xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, std::strlen(name), name), nullptr));
  const std::uint32_t atom = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
  atoms_.insert(name, atom);
  return atom;
}

QList<std::uint32_t> XDesktop::Cardinals(Window window, const char* property, std::uint32_t type) {
  const auto reply =
      Hold(xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, Atom(property), type, 0, 64), nullptr));
  QList<std::uint32_t> values;
  if (!reply || reply->format != 32) return values;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) values << v[i];
  return values;
}

void XDesktop::SendToRoot(Window window, const char* message, const QList<std::uint32_t>& data) {
  Send(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, window, message,
       data);
}

void XDesktop::Send(Window to, std::uint32_t mask, Window window, const char* type,
                    const QList<std::uint32_t>& data) {
  xcb_client_message_event_t e;
  std::memset(&e, 0, sizeof e);
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = window;
  e.type = Atom(type);
  for (int i = 0; i < data.size() && i < 5; ++i) e.data.data32[i] = data[i];
  xcb_send_event(x_, 0, to, mask, reinterpret_cast<const char*>(&e));
  xcb_flush(x_);
}
