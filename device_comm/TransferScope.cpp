#include "device_comm/TransferScope.h"

#include "device_comm/IPSerComm.h"

TTransferScope::TTransferScope(TMycomm& connection, const TTransferTerms& terms)
    : connection_(connection), terms_(terms) {
  ++connection_.transfers_;
  if (terms_.Bound && connection_.bindings_++ == 0) connection_.boundConnection_ = connection_.connection_;
  if (connection_.OnTransferBegin) connection_.OnTransferBegin(terms_);
}

TTransferScope::~TTransferScope() {
  if (terms_.Bound) --connection_.bindings_;
  --connection_.transfers_;
  if (connection_.OnTransferEnd) connection_.OnTransferEnd(terms_);
}
