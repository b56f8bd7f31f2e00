// The RDS write sequencer on its own: it takes the RDS page's data as a value and refuses a data
// set without every PS and RadioText row before it asks, checks or sends anything, so a caller
// that forgets the rows cannot send 24 empty entries of each and report success.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "console/core/rds/RdsWriteSequencer.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"

namespace {

QList<TRdsTextRow> Rows(int count) {
  return QList<TRdsTextRow>(count, TRdsTextRow{QStringLiteral("TEXT"), QStringLiteral("5"), true});
}

// Every hook the window sets, each noting in `reached` that it was reached.
void SetEveryHook(TRdsWriteSequencer& w, QStringList& reached) {
  w.CheckPortOpen = [&] {
    reached << "port check";
    return false;
  };
  w.OnProgress = [&](int) { reached << "progress"; };
  w.OnStatus = [&](const QString&) { reached << "status"; };
  w.OnError = [&](const QString&) { reached << "error"; };
  w.OnWarning = [&](const QString&) { reached << "warning"; };
  w.Confirm = [&](const QString&) {
    reached << "question";
    return true;
  };
  w.AskToContinue = [&](const QString&) {
    reached << "question";
    return true;
  };
  w.OnRowsWritten = [&](int, const QList<TRdsTextRow>&) { reached << "rows written"; };
}

TRdsWriteData CompleteData() {
  TRdsWriteData complete;
  complete.PsRows = Rows(kPsCount);
  complete.RtRows = Rows(kRtCount);
  complete.Flags.PiText = QStringLiteral("5201");
  return complete;
}

TEST(RdsWriteSequencerTest, RefusesToStartWithoutEveryRow) {
  TAfLists lists{};
  TAfLists compact{};
  TCommunicator writer;
  TMycomm connection;  // never opened: nothing can go out
  bool transferError = false;
  TRdsWriteSequencer w(lists, compact, writer, connection, transferError);
  QStringList reached;
  SetEveryHook(w, reached);
  const TRdsWriteData complete = CompleteData();

  struct Case {
    const char* name;
    TRdsWriteData data;
  };
  std::vector<Case> cases{{"nothing gathered", TRdsWriteData{}}};
  cases.push_back({"no RadioText rows", complete});
  cases.back().data.RtRows.clear();
  cases.push_back({"a PS row short", complete});
  cases.back().data.PsRows.removeLast();
  cases.push_back({"a RadioText row too many", complete});
  cases.back().data.RtRows.append(TRdsTextRow{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.ProgramCoder(c.data), TRdsWriteResult::Cancelled);
    for (const int kind : {itAfList, itPsName, itRadioText, itFlags})
      for (const int mode : {1, TRdsWriteSequencer::kChangedOnly}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << mode);
        EXPECT_EQ(w.RdsWrite(kind, mode, c.data), TRdsWriteResult::Cancelled);
      }
    EXPECT_TRUE(reached.isEmpty()) << reached.join(", ").toStdString();
    reached.clear();
  }
  EXPECT_FALSE(transferError);

  // The whole set goes on to the port check.
  EXPECT_EQ(w.ProgramCoder(complete), TRdsWriteResult::Cancelled);
  EXPECT_EQ(w.RdsWrite(itPsName, 1, complete), TRdsWriteResult::Cancelled);
  EXPECT_EQ(reached, (QStringList{"port check", "port check"}));
}

// A hook the window left unset stops the program as the write or the validation starts, in the
// build the project ships too, naming the class and the hook.
TEST(RdsWriteSequencerTest, AHookLeftUnsetStopsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  using Sequencer = TRdsWriteSequencer;
  const std::pair<const char*, std::function<void(Sequencer&)>> hooks[] = {
      {"CheckPortOpen", [](Sequencer& w) { w.CheckPortOpen = nullptr; }},
      {"OnProgress", [](Sequencer& w) { w.OnProgress = nullptr; }},
      {"OnStatus", [](Sequencer& w) { w.OnStatus = nullptr; }},
      {"OnError", [](Sequencer& w) { w.OnError = nullptr; }},
      {"OnWarning", [](Sequencer& w) { w.OnWarning = nullptr; }},
      {"Confirm", [](Sequencer& w) { w.Confirm = nullptr; }},
      {"AskToContinue", [](Sequencer& w) { w.AskToContinue = nullptr; }},
      {"OnRowsWritten", [](Sequencer& w) { w.OnRowsWritten = nullptr; }},
  };
  const std::pair<const char*, std::function<void(Sequencer&)>> starts[] = {
      {"Program Coder", [](Sequencer& w) { w.ProgramCoder(CompleteData()); }},
      {"one kind", [](Sequencer& w) { w.RdsWrite(itPsName, Sequencer::kChangedOnly, CompleteData()); }},
      {"the validation", [](Sequencer& w) { w.Validate(true, TAfGridTexts{}); }},
  };
  TAfLists lists{};
  TAfLists compact{};
  TCommunicator writer;
  TMycomm connection;
  bool transferError = false;
  QStringList reached;
  // Each hook left unset in turn, the three starts taking turns.
  for (size_t i = 0; i < std::size(hooks); ++i) {
    const auto& [hook, unset] = hooks[i];
    const auto& [name, start] = starts[i % std::size(starts)];
    SCOPED_TRACE(testing::Message() << hook << ", " << name);
    TRdsWriteSequencer w(lists, compact, writer, connection, transferError);
    SetEveryHook(w, reached);
    unset(w);
    EXPECT_DEATH(start(w), std::string("TRdsWriteSequencer: the hook ") + hook + " is not set");
  }
}

}  // namespace
