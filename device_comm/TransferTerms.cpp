/*
 * Keeps, for each effect, how many running transfers ask for it. Begin and End return only the
 * effects whose count moves between 0 and 1, so nested transfers report each effect once. End must
 * get the same terms as the matching Begin, or the counts stay off.
 */
#include "device_comm/TransferTerms.h"

TTransferEffects TTransferCounts::AskedFor(const TTransferTerms& terms) {
  using TRxMode = TTransferTerms::TRxMode;
  using TLocks = TTransferTerms::TLocks;
  TTransferEffects asked;
  const auto ask = [&asked](TTransferEffect effect, bool on) { asked.set(static_cast<size_t>(effect), on); };
  // Every transfer asks for Running, whatever its terms.
  ask(TTransferEffect::Running, true);
  ask(TTransferEffect::Bound, terms.Bound);
  ask(TTransferEffect::PollingHeld, terms.StopsPolling);
  ask(TTransferEffect::AnswerMode, terms.Mode == TRxMode::Answers);
  ask(TTransferEffect::BlockWriteMode, terms.Mode == TRxMode::Blocks);
  ask(TTransferEffect::CommandsLocked, terms.Locks != TLocks::None);
  // Locking the connection also locks commands, as CommandsAndConnection is not None.
  ask(TTransferEffect::ConnectionLocked, terms.Locks == TLocks::CommandsAndConnection);
  return asked;
}

TTransferEffects TTransferCounts::Held() const {
  TTransferEffects held;
  for (size_t i = 0; i < askedBy_.size(); ++i) held.set(i, askedBy_[i] > 0);
  return held;
}

TTransferEffects TTransferCounts::Begin(const TTransferTerms& terms) {
  const TTransferEffects before = Held();
  const TTransferEffects asked = AskedFor(terms);
  for (size_t i = 0; i < askedBy_.size(); ++i)
    if (asked[i]) ++askedBy_[i];
  // Example: with PollingHeld already at 1, an inner transfer raises it to 2; the effect is held
  // both before and after, so it is not returned.
  return Held() & ~before;
}

TTransferEffects TTransferCounts::End(const TTransferTerms& terms) {
  const TTransferEffects before = Held();
  const TTransferEffects asked = AskedFor(terms);
  for (size_t i = 0; i < askedBy_.size(); ++i)
    if (asked[i]) --askedBy_[i];
  return before & ~Held();
}
