#pragma once
// TRdsWriteSequencer: sends the console's RDS data set to the device's RDS encoder as acknowledged
// blocks: the AF lists (item 1), the 24 PS entries (item 2), the 24 RadioTexts (item 3) and the
// flags block (item 4). "Program Coder" sends the four kinds in this order and stops at the first
// that does not go through; the RDS page's "Write" sends one kind, and "Write Modified" only the
// rows the operator changed (on the AF page, "Write Current": the chosen list at its own place).
// Each write is a transfer (TTransferScope) that keeps the connection in block-write mode and the
// commands locked; both are given back however the write ends.
//
// Before any AF list goes out, the AF validation recounts every list, rebuilds the compact copy
// (the non-empty lists moved to the front) and asks or warns about what it found; the file save
// runs the same validation. A slot whose frequency text is no number stops the validation, so
// such a list is never sent (nor saved); a PI that is not one to four hex digits is never sent.
//
// The sequencer needs no widget. What it sends of the RDS page comes in as a value the page
// gathered (TRdsWriteData); a set without every PS and RadioText row is refused before anything
// is asked or sent. What it asks and tells the operator goes through the hooks below, which the
// window sets, every one of them: a missing hook is a programming error that stops the program as
// a write or the validation starts.
#include <QList>
#include <QString>

#include <array>
#include <functional>

#include "console/core/rds/AfLists.h"
#include "console/core/rds/RdsRecords.h"

class TCommunicator;
class TMycomm;

// One row of the PS or RadioText grid as a write takes it.
struct TRdsTextRow {
  QString Text;
  QString Duration;  // the duration cell's text
  bool Modified = false;
};

// The frequency texts of the AF list that the AF grid shows.
struct TAfGridTexts {
  int List = -1;  // index of the list shown; -1 when none
  std::array<QString, kAfSlotCount> FreqTexts;
};

// What a write sends of the RDS page, gathered as the write is asked for.
struct TRdsWriteData {
  // The AF list chosen in the list chooser ("Write Current" sends it) and what the grid shows of it.
  TAfGridTexts ShownAf;
  // Rows 1..24 of the PS and RadioText grids, at [0..23].
  QList<TRdsTextRow> PsRows;
  QList<TRdsTextRow> RtRows;
  // The flags page, with the RDS-enabled box of the system page.
  TFlagsView Flags;

  // Every row of both grids is there.
  bool Complete() const { return PsRows.size() == kPsCount && RtRows.size() == kRtCount; }
};

// How one write ended.
enum class TRdsWriteResult : int {
  Done = 0,       // everything asked for was acknowledged (or there was nothing to send)
  Failed = 1,     // an item was not acknowledged or could not be built; "Errors in" names it
  Aborted = 2,    // the operator aborted a block; no message
  Cancelled = 3,  // nothing (more) sent: port closed, the operator said No, the data refused or
                  // incomplete
};

class TRdsWriteSequencer {
 public:
  // Write mode bit 7: only what was changed.
  static constexpr int kChangedOnly = 128;

  // `afLists` as the operator edits them and `afListsCompact`, their copy that a full write sends
  // (the validation rebuilds it); `writer`, the block writer, sends over `connection`;
  // `transferError` is cleared as a write begins and set when an item fails.
  TRdsWriteSequencer(TAfLists& afLists, TAfLists& afListsCompact, TCommunicator& writer, TMycomm& connection,
                     bool& transferError);

  // "Program Coder": the port check, the question, then AF lists, PS, RadioText and flags of `data`.
  TRdsWriteResult ProgramCoder(const TRdsWriteData& data);
  // One kind (1 AF lists, 2 PS, 3 RadioText, 4 flags) of `data`; `mode` with kChangedOnly for
  // "Write Modified" / "Write Current". The transfer error flag tells whether it failed.
  TRdsWriteResult RdsWrite(int kind, int mode, const TRdsWriteData& data);
  // The AF validation of the lists, `shown` what the AF grid shows. `saving`: the form the file
  // save runs, without the 87.5 MHz warning. False when the operator answered No, or when the list
  // shown holds a frequency text that is no number; the caller then goes no further.
  bool Validate(bool saving, const TAfGridTexts& shown);

  // The item of the last block tried, as "Errors in " names it.
  const QString& LastAction() const { return lastAction_; }

  // ---- what the window does ----
  // True when the port is open; otherwise it has told the operator so.
  std::function<bool()> CheckPortOpen;
  std::function<void(int position)> OnProgress;  // 0..100
  std::function<void(const QString& text)> OnStatus;
  // Messages (OK only): an error, a warning.
  std::function<void(const QString& text)> OnError;
  std::function<void(const QString& text)> OnWarning;
  // Yes/No questions, true for Yes: a confirmation, and the information that asks to go on.
  std::function<bool(const QString& question)> Confirm;
  std::function<bool(const QString& question)> AskToContinue;
  // The PS (kind 2) or RadioText (kind 3) pass went through with `rows`, the rows it was given.
  std::function<void(int kind, const QList<TRdsTextRow>& rows)> OnRowsWritten;

 private:
  void RequireHooks() const;
  void BeginWrite();
  void EndWrite(TRdsWriteResult result);
  TRdsWriteResult RunPass(int kind, int mode, const TRdsWriteData& data);
  TRdsWriteResult AfPass(int mode, const TAfGridTexts& shown);
  TRdsWriteResult SendAfList(TAfLists& lists, int index, int position);
  TRdsWriteResult TextPass(int kind, int mode, const QList<TRdsTextRow>& rows);
  TRdsWriteResult FlagsPass(const TFlagsView& flags);
  // One block through the block writer; a refusal sets the transfer error flag.
  TRdsWriteResult SendBlock(int kind, int index, const QByteArray& block);

  TAfLists& afLists_;
  TAfLists& afListsCompact_;
  TCommunicator& writer_;
  TMycomm& connection_;
  bool& transferError_;
  QString lastAction_;
};
