#pragma once
// Runs a simulated peer in a thread of its own, so that it answers while the program under test
// sleeps without handling events, as a real device does. The peer (and its wire) is made, used
// and destroyed in that thread; the test reaches it only through Run, which waits for the call.
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

template <class Peer>
class PeerThread {
 public:
  PeerThread() {
    context_.moveToThread(&thread_);
    thread_.start();
    Run([this](Peer*) { peer_ = std::make_unique<Peer>(); });
  }
  ~PeerThread() {
    Run([this](Peer*) { peer_.reset(); });
    thread_.quit();
    thread_.wait();
  }
  PeerThread(const PeerThread&) = delete;
  PeerThread& operator=(const PeerThread&) = delete;

  // Calls `fn` with the peer in the peer's thread and returns when it is done.
  void Run(const std::function<void(Peer*)>& fn) {
    QMetaObject::invokeMethod(
        &context_, [this, &fn] { fn(peer_.get()); }, Qt::BlockingQueuedConnection);
  }
  // The value `fn` gives, taken in the peer's thread.
  template <class Result>
  Result Get(const std::function<Result(Peer*)>& fn) {
    Result r{};
    Run([&](Peer* p) { r = fn(p); });
    return r;
  }

 private:
  QThread thread_;
  QObject context_;
  std::unique_ptr<Peer> peer_;
};
