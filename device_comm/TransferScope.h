#pragma once
// TTransferScope: one transfer on the device connection, for as long as it lives: a read, a block
// write, a passcode change, a conversation with the boot loader, or a command of the window that
// runs any of these. Every transfer of both programs goes through it, and it keeps, on the
// connection:
//   - the depth: transfers nest, and TMycomm::TransferRunning tells whether any runs;
//   - the binding: a bound transfer ends with the connection open when the outermost bound one
//     began (TMycomm::TransferConnectionLost), so that it never carries on over a later one;
//   - the bracket: before its first byte and after its last the connection's owner is told, with
//     the transfer's terms (TMycomm::OnTransferBegin / OnTransferEnd), and holds its polling,
//     switches the receive mode and locks its commands as the terms say.
class TMycomm;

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

class TTransferScope {
 public:
  explicit TTransferScope(TMycomm& connection, const TTransferTerms& terms = {});
  ~TTransferScope();
  TTransferScope(const TTransferScope&) = delete;
  TTransferScope& operator=(const TTransferScope&) = delete;

 private:
  TMycomm& connection_;
  const TTransferTerms terms_;
};
