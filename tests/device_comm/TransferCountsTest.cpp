// How the terms of nested transfers add up: each effect starts with the first running transfer
// that asks for it and stops with the last, whatever the transfers inside or around it ask.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device_comm/TransferTerms.h"
#include "device_comm/u_comm.h"

namespace {

using TRxMode = TTransferTerms::TRxMode;
using TLocks = TTransferTerms::TLocks;

// The transfers of the console, by their terms.
constexpr TTransferTerms kCommand{};  // a command of the window around its transfers
// Uses the reader's own terms, so the read cases follow any change to them.
constexpr TTransferTerms kRead = TGetter::kReadTerms;
constexpr TTransferTerms kRdsWrite{.Mode = TRxMode::Blocks, .Locks = TLocks::Commands};
constexpr TTransferTerms kPassCodeChange{.Mode = TRxMode::Answers};
constexpr TTransferTerms kBootLoader{
    .StopsPolling = true, .Mode = TRxMode::Blocks, .Locks = TLocks::CommandsAndConnection};
// Both firmware update terms are unbound, so Bound comes and goes only with the bound commands run
// inside them.
constexpr TTransferTerms kUpdateCommand{.Bound = false, .Mode = TRxMode::Blocks};
constexpr TTransferTerms kUpdate{
    .Bound = false, .StopsPolling = true, .Mode = TRxMode::Blocks, .Locks = TLocks::CommandsAndConnection};

// A transfer begins with these terms, or (none) the innermost running one ends; the effects that
// start or stop with it.
struct Step {
  // Set when a transfer begins with these terms; empty when the innermost running transfer ends.
  std::optional<TTransferTerms> begins;
  // The effects that change at this step, each signed and separated by one space, in kNames order;
  // empty when none changes.
  const char* effects;
};
constexpr std::nullopt_t kEnds = std::nullopt;

struct CountCase {
  const char* name;
  std::vector<Step> steps;
};

// Joins the names of the set effects, each prefixed by sign, so Running and Bound with '+' give
// "+Running +Bound"; kNames is indexed by the same position as the effects, so it must follow
// their order.
std::string Named(const TTransferEffects& effects, char sign) {
  static constexpr const char* kNames[kTransferEffectCount] = {
      "Running",        "Bound",          "PollingHeld",     "AnswerMode",
      "BlockWriteMode", "CommandsLocked", "ConnectionLocked"};
  std::string out;
  for (int i = 0; i < kTransferEffectCount; ++i)
    if (effects[static_cast<size_t>(i)]) out += (out.empty() ? "" : " ") + std::string(1, sign) + kNames[i];
  return out;
}

// Each case must never end more transfers than have begun, and must leave nothing running after
// its last step.
const CountCase kCountCases[] = {
    {"ReadsOfASequence",
     {{kRead, "+Running +Bound +PollingHeld +AnswerMode +CommandsLocked"},
      {kRead, ""},
      {kEnds, ""},
      {kRead, ""},
      {kEnds, ""},
      {kEnds, "-Running -Bound -PollingHeld -AnswerMode -CommandsLocked"}}},
    {"CommandAroundAWriteAndItsBlocks",
     {{kCommand, "+Running +Bound"},
      {kRdsWrite, "+BlockWriteMode +CommandsLocked"},
      {kCommand, ""},
      {kEnds, ""},
      {kEnds, "-BlockWriteMode -CommandsLocked"},
      {kEnds, "-Running -Bound"}}},
    {"FirmwareUpdateBindsEachPass",
     {{kUpdateCommand, "+Running +BlockWriteMode"},
      {kUpdate, "+PollingHeld +CommandsLocked +ConnectionLocked"},
      {kCommand, "+Bound"},
      {kEnds, "-Bound"},
      {kCommand, "+Bound"},
      {kEnds, "-Bound"},
      {kEnds, "-PollingHeld -CommandsLocked -ConnectionLocked"},
      {kEnds, "-Running -BlockWriteMode"}}},
    {"AnUnboundTransferLeavesTheBindingOfTheNext",
     {{kUpdate, "+Running +PollingHeld +BlockWriteMode +CommandsLocked +ConnectionLocked"},
      {kEnds, "-Running -PollingHeld -BlockWriteMode -CommandsLocked -ConnectionLocked"},
      {kRead, "+Running +Bound +PollingHeld +AnswerMode +CommandsLocked"},
      {kEnds, "-Running -Bound -PollingHeld -AnswerMode -CommandsLocked"}}},
    {"AHigherLockInsideALowerOne",
     {{kRdsWrite, "+Running +Bound +BlockWriteMode +CommandsLocked"},
      {kBootLoader, "+PollingHeld +ConnectionLocked"},
      {kEnds, "-PollingHeld -ConnectionLocked"},
      {kEnds, "-Running -Bound -BlockWriteMode -CommandsLocked"}}},
    {"AnotherModeInside",
     {{kPassCodeChange, "+Running +Bound +AnswerMode"},
      {kRdsWrite, "+BlockWriteMode +CommandsLocked"},
      {kEnds, "-BlockWriteMode -CommandsLocked"},
      {kEnds, "-Running -Bound -AnswerMode"}}},
};

// Lets GoogleTest print a case by its name.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class TransferCounts : public ::testing::TestWithParam<CountCase> {};

INSTANTIATE_TEST_SUITE_P(Nestings, TransferCounts, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TransferCounts, EachEffectStartsWithTheFirstThatAsksAndStopsWithTheLast) {
  // running mirrors the nesting, so End gets the terms of the innermost running transfer, the one
  // that began last.
  TTransferCounts counts;
  std::vector<TTransferTerms> running;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (step.begins) {
      running.push_back(*step.begins);
      EXPECT_EQ(Named(counts.Begin(*step.begins), '+'), step.effects);
    } else {
      ASSERT_FALSE(running.empty());
      EXPECT_EQ(Named(counts.End(running.back()), '-'), step.effects);
      running.pop_back();
    }
    // After every step Running is held exactly while some transfer is still running.
    EXPECT_EQ(counts.Holds(TTransferEffect::Running), !running.empty());
  }
  EXPECT_TRUE(running.empty());
}

}  // namespace
