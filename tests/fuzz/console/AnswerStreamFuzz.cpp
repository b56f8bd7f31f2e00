// The connection's receive path in front of the answer decoder. The input is a stream of device
// answers as a device sends them. It reaches the connection over a loopback UDP socket, one
// datagram per chunk, so that the connection reads exactly the chunks the harness cuts. Each input
// is delivered four ways: in chunks as large as the connection reads, in many small chunks queued
// together, and twice cut at points drawn from the input, some chunks delivered one at a time and
// some queued together. Whatever the cuts, every byte must reach the connection's scan and the
// decoder must be handed the same texts: the stream cut after each ">", a refused passcode's purge
// on the way included.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <algorithm>
#include <functional>
#include <memory>

#include "console/core/AnswerDecoder.h"
#include "console/core/ConsoleState.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr qsizetype kMaxStream = 4096;
constexpr int kMaxChunks = 64;
// Datagrams queued at most before the harness lets the connection take them, well within what
// the socket's receive buffer holds.
constexpr int kMaxQueued = 16;
constexpr int kWaitMs = 2000;

// What the decoder must be handed: the stream up to and including each event character; the
// bytes after the last one are no answer yet.
QList<QByteArray> AnswerTexts(const QByteArray& stream) {
  QList<QByteArray> texts;
  qsizetype from = 0;
  for (qsizetype at = stream.indexOf('>'); at >= 0; at = stream.indexOf('>', from)) {
    texts << stream.mid(from, at + 1 - from);
    from = at + 1;
  }
  return texts;
}

// The cuts are drawn from the input itself (splitmix64 seeded with its FNV-1a hash), so that a
// replayed input is cut the same way.
class Draw {
 public:
  explicit Draw(const QByteArray& bytes) {
    for (const char c : bytes) state_ = (state_ ^ static_cast<quint8>(c)) * 0x100000001B3ull;
  }
  quint64 Next() {
    quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  qsizetype Below(qsizetype n) { return static_cast<qsizetype>(Next() % static_cast<quint64>(n)); }

 private:
  quint64 state_ = 0xCBF29CE484222325ull;
};

struct Chunk {
  QByteArray bytes;
  bool taken = false;  // the connection takes it before the next one is sent
};

// The stream cut before each of `cuts` (positions inside it), no chunk longer than the
// connection reads at once.
QList<Chunk> CutAt(const QByteArray& stream, QList<qsizetype> cuts) {
  cuts << 0 << stream.size();
  for (qsizetype at = TMycomm::kChunkSize; at < stream.size(); at += TMycomm::kChunkSize) cuts << at;
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  QList<Chunk> chunks;
  for (qsizetype i = 1; i < cuts.size(); ++i) chunks << Chunk{stream.mid(cuts[i - 1], cuts[i] - cuts[i - 1])};
  return chunks;
}

bool Pump(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > kWaitMs) return false;
    QCoreApplication::processEvents();
  }
  return true;
}

// The console's side: the connection with the receive-flag handler of the main window, which
// hands every text up to ">" to the decoder; and the device's socket.
struct Receiver {
  QUdpSocket device;
  QHostAddress consoleAddress;
  quint16 consolePort = 0;
  TMycomm connection;
  TGetter getter;
  std::unique_ptr<TConsoleState> state = std::make_unique<TConsoleState>();
  TAnswerDecoder decoder{*state, getter, connection};
  QList<QByteArray> handed;
  qsizetype scanned = 0;

  Receiver() {
    const QHostAddress deviceAddress(QStringLiteral("127.0.0.2"));
    FUZZ_CHECK(
        device.bind(deviceAddress, 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    connection.SetCommOnIp(true);
    connection.SetSocketProto(Tproto::protoUDP);
    connection.SetSocketAddress(deviceAddress.toString());
    connection.SetSocketPort(device.localPort());
    connection.SetEventChar('>');
    connection.SetMonitorEvents(commevent::kRxChar | commevent::kRxFlag);
    connection.OnRxChar = [this](QObject*, int) { ++scanned; };
    connection.OnRxFlag = [this](QObject*) {
      const QByteArray text = connection.ReadText();
      handed << text;
      decoder.Decode(text);
    };
    decoder.CurrentPassCode = [] { return 1234; };
    FUZZ_CHECK(connection.Connect() && connection.Active());
    // The device answers where the connection's first datagram came from.
    connection.WriteText("hello");
    FUZZ_CHECK(Pump([this] { return device.hasPendingDatagrams(); }));
    char hello[8];
    device.readDatagram(hello, sizeof hello, &consoleAddress, &consolePort);
  }

  // Sends the chunks in order and lets the connection take them: afterwards `handed` holds the
  // texts the decoder was handed, and `scanned` counts the bytes the connection scanned.
  void Deliver(const QList<Chunk>& chunks) {
    handed.clear();
    scanned = 0;
    qsizetype sent = 0;
    int queued = 0;
    for (const Chunk& c : chunks) {
      FUZZ_CHECK(device.writeDatagram(c.bytes, consoleAddress, consolePort) == c.bytes.size());
      sent += c.bytes.size();
      if (c.taken || ++queued == kMaxQueued) {
        Pump([&] { return scanned == sent; });
        queued = 0;
      }
    }
    Pump([&] { return scanned == sent; });
    connection.ReadText();  // the bytes after the last ">" wait for an answer that never comes
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Receiver* receiver = new Receiver;  // one connection for the process, as the window has
  const QByteArray stream = fuzz::Bytes(data, size).left(kMaxStream);
  const QList<QByteArray> expected = AnswerTexts(stream);
  const auto check = [&](const QList<Chunk>& chunks) {
    receiver->Deliver(chunks);
    FUZZ_CHECK(receiver->handed == expected);
    FUZZ_CHECK(receiver->scanned == stream.size());
  };
  Draw draw(stream);

  // As large as the connection reads, each taken before the next.
  QList<Chunk> large = CutAt(stream, {});
  for (Chunk& c : large) c.taken = true;
  check(large);

  // Many small chunks, queued together.
  QList<qsizetype> even;
  for (int i = 1; i < kMaxChunks; ++i) even << stream.size() * i / kMaxChunks;
  check(CutAt(stream, even));

  // Cut at points drawn from the input, twice; some chunks are taken one at a time.
  for (int round = 0; round < 2; ++round) {
    QList<qsizetype> cuts;
    const qsizetype count = stream.isEmpty() ? 0 : draw.Below(kMaxChunks);
    for (qsizetype i = 0; i < count; ++i) cuts << draw.Below(stream.size());
    QList<Chunk> drawn = CutAt(stream, cuts);
    for (Chunk& c : drawn) c.taken = (draw.Next() & 1) != 0;
    check(drawn);
  }
  return 0;
}
