#pragma once
// What a transfer on the device connection asks for while it runs (TTransferTerms), the effects
// that come of it on the connection and its owner (TTransferEffect), and how the terms of the
// transfers running at once add up (TTransferCounts): transfers nest (a command of the window runs
// its reads inside it), and each effect holds from the start of the first running transfer that
// asks for it to the end of the last one, so that the end of an inner transfer undoes nothing an
// outer one still holds.
#include <array>
#include <bitset>

// What sets one kind of transfer apart from the others.
struct TTransferTerms {
  enum class TRxMode : int {
    Keep = 0,     // as it is
    Answers = 1,  // answer mode: the replies go to the answer decoder
    Blocks = 2,   // block-write mode: the transfer reads the replies itself
  };
  enum class TLocks : int {
    None = 0,
    Commands = 1,               // the commands that start transfers
    CommandsAndConnection = 2,  // and those that would close the connection or send (menus included)
  };

  // Ends with its connection. A firmware update is not bound as a whole: the device starts anew
  // between its passes, and each pass binds itself to the connection it runs on.
  bool Bound = true;
  // The owner's polling timer is off for its length.
  bool StopsPolling = false;
  // The receive mode for its length; answer mode again after it.
  TRxMode Mode = TRxMode::Keep;
  // Locked for its length.
  TLocks Locks = TLocks::None;
};

// An effect of the running transfers, in the order in which they start (they stop in the reverse
// order).
enum class TTransferEffect : int {
  Running = 0,           // a transfer runs
  Bound = 1,             // a bound one runs: the connection's own business (TMycomm::TransferConnectionLost)
  PollingHeld = 2,       // the owner's polling timer is off
  AnswerMode = 3,        // answer mode asked for
  BlockWriteMode = 4,    // block-write mode asked for
  CommandsLocked = 5,    // the commands that start transfers
  ConnectionLocked = 6,  // and those that would close the connection or send
};
inline constexpr int kTransferEffectCount = 7;
using TTransferEffects = std::bitset<kTransferEffectCount>;

class TTransferCounts {
 public:
  // A transfer with `terms` begins: the effects that start with it (none that a running transfer
  // holds already).
  TTransferEffects Begin(const TTransferTerms& terms);
  // A transfer with `terms` ends: the effects that stop with it (none that another running
  // transfer still holds).
  TTransferEffects End(const TTransferTerms& terms);
  bool Holds(TTransferEffect effect) const { return Held()[static_cast<size_t>(effect)]; }

 private:
  // The effects that `terms` ask for.
  static TTransferEffects AskedFor(const TTransferTerms& terms);
  TTransferEffects Held() const;

  // How many running transfers ask for each effect.
  std::array<int, kTransferEffectCount> askedBy_{};
};
