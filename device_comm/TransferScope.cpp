/*
 * Brackets one transfer: the constructor adds its terms to the connection's counts and the
 * destructor takes them away. Each reports to the owner only the effects that this changes.
 */
#include "device_comm/TransferScope.h"

#include "device_comm/IPSerComm.h"

namespace {

// The owner is told of every effect but the binding, which is the connection's own.
void Tell(TMycomm& connection, const TTransferEffects& effects, bool holds) {
  if (!connection.OnTransferEffect) return;
  for (int i = 0; i < kTransferEffectCount; ++i) {
    // Effects that start are reported in enum order and those that stop in reverse order, so
    // Running comes first on a start and last on a stop.
    const int index = holds ? i : kTransferEffectCount - 1 - i;
    const auto effect = static_cast<TTransferEffect>(index);
    if (effects[static_cast<size_t>(index)] && effect != TTransferEffect::Bound)
      connection.OnTransferEffect(effect, holds);
  }
}

}  // namespace

TTransferScope::TTransferScope(TMycomm& connection, const TTransferTerms& terms)
    : connection_(connection), terms_(terms) {
  const TTransferEffects starting = connection_.transfers_.Begin(terms_);
  // Bound only starts with the outermost bound transfer, so nested ones keep its connection
  // number, which is 0 when none was open.
  if (starting[static_cast<size_t>(TTransferEffect::Bound)])
    connection_.boundConnection_ = connection_.connection_;
  Tell(connection_, starting, true);
}

TTransferScope::~TTransferScope() {
  Tell(connection_, connection_.transfers_.End(terms_), false);
}
