#pragma once
// TTransferScope: one transfer on the device connection, for as long as it lives: a read, a block
// write, a passcode change, a conversation with the boot loader, or a command of the window that
// runs any of these. Every transfer of both programs goes through it, and it keeps, on the
// connection, what the running transfers hold together (TTransferCounts):
//   - whether any runs (TMycomm::TransferRunning);
//   - the binding: a bound transfer ends with the connection open when the outermost bound one
//     began (TMycomm::TransferConnectionLost), so that it never carries on over a later one;
//   - the bracket: the connection's owner is told when an effect of the terms first starts, before
//     the first byte of the transfer that asks for it, and when it last stops, after the last byte
//     of the last one that asks for it (TMycomm::OnTransferEffect), and holds its polling, switches
//     the receive mode and locks its commands accordingly.
#include "device_comm/TransferTerms.h"

class TMycomm;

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
