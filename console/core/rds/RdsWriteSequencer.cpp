#include "console/core/rds/RdsWriteSequencer.h"

#include "console/core/device/MessageSet.h"
#include "console/core/rds/AfCodes.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "platform/RequiredHooks.h"

namespace {

const QString kTransferQuestion = QStringLiteral("Transfer current dataset to RDS?");
const QString kEmptyListsQuestion = QStringLiteral(
    "Some empty frequency lists were found.\r\nSince is not allowed to send empty lists, they had been "
    "automatically removed.\r\nContinue anyway?\r\n");
const QString k875Warning = QStringLiteral(
    "One or more 87.5MHz AFs were found into the lists.\r\nAccording to the RDS standard, this frequency "
    "should not \r\nbe used, since the lowest frequency is 87.6MHz .\r\nThe RDS encoder will anyway send "
    "this non-standard code.");
const QString kPiEmpty = QStringLiteral("PI code is empty.");
const QString kPiInvalid = QStringLiteral("PI code must be one to four hexadecimal digits.");

// A write: block-write mode, the commands locked.
constexpr TTransferTerms kWrite{.Bound = true,
                                .StopsPolling = false,
                                .Mode = TTransferTerms::TRxMode::Blocks,
                                .Locks = TTransferTerms::TLocks::Commands};

QString NotAFrequency(int list, int slot, const QString& text) {
  return QStringLiteral("AF list %1, AF %2: \"%3\" is not a frequency.\r\nCorrect or clear it first.")
      .arg(list + 1)
      .arg(slot + 1)
      .arg(text);
}

// The first slot of the list shown whose frequency text is no number.
int FirstSlotNotANumber(const TAfGridTexts& shown) {
  for (int k = 0; k < kAfSlotCount; ++k) {
    const QString& text = shown.FreqTexts[static_cast<size_t>(k)];
    if (!text.isEmpty() && !FreqTextToAfCode(text)) return k;
  }
  return -1;
}

}  // namespace

TRdsWriteSequencer::TRdsWriteSequencer(TAfLists& afLists, TAfLists& afListsCompact, TCommunicator& writer,
                                       TMycomm& connection, bool& transferError)
    : afLists_(afLists),
      afListsCompact_(afListsCompact),
      writer_(writer),
      connection_(connection),
      transferError_(transferError) {}

void TRdsWriteSequencer::RequireHooks() const {
  ::RequireHooks("TRdsWriteSequencer", {{"CheckPortOpen", static_cast<bool>(CheckPortOpen)},
                                        {"OnProgress", static_cast<bool>(OnProgress)},
                                        {"OnStatus", static_cast<bool>(OnStatus)},
                                        {"OnError", static_cast<bool>(OnError)},
                                        {"OnWarning", static_cast<bool>(OnWarning)},
                                        {"Confirm", static_cast<bool>(Confirm)},
                                        {"AskToContinue", static_cast<bool>(AskToContinue)},
                                        {"OnRowsWritten", static_cast<bool>(OnRowsWritten)}});
}

TRdsWriteResult TRdsWriteSequencer::ProgramCoder(const TRdsWriteData& data) {
  RequireHooks();
  // A set without its rows would send every entry empty and report success.
  if (!data.Complete()) return TRdsWriteResult::Cancelled;
  if (!CheckPortOpen() || !Confirm(kTransferQuestion)) return TRdsWriteResult::Cancelled;
  const TTransferScope transfer(connection_, kWrite);
  BeginWrite();
  TRdsWriteResult result = TRdsWriteResult::Done;
  for (const int kind : {itAfList, itPsName, itRadioText, itFlags}) {
    result = RunPass(kind, 0, data);
    if (result != TRdsWriteResult::Done) break;
  }
  EndWrite(result);
  return result;
}

TRdsWriteResult TRdsWriteSequencer::RdsWrite(int kind, int mode, const TRdsWriteData& data) {
  RequireHooks();
  if (!data.Complete() || !CheckPortOpen()) return TRdsWriteResult::Cancelled;
  const TTransferScope transfer(connection_, kWrite);
  BeginWrite();
  const TRdsWriteResult result = RunPass(kind, mode, data);
  EndWrite(result);
  return result;
}

void TRdsWriteSequencer::BeginWrite() {
  connection_.ReadText();
  transferError_ = false;
  writer_.SetAbortRq(false);
  lastAction_.clear();
}

void TRdsWriteSequencer::EndWrite(TRdsWriteResult result) {
  if (result == TRdsWriteResult::Failed) OnError(QStringLiteral("Errors in ") + lastAction_);
  OnProgress(0);
  OnStatus(QString());
}

TRdsWriteResult TRdsWriteSequencer::RunPass(int kind, int mode, const TRdsWriteData& data) {
  switch (kind) {
    case itAfList:
      return AfPass(mode, data.ShownAf);
    case itPsName:
      return TextPass(kind, mode, data.PsRows);
    case itRadioText:
      return TextPass(kind, mode, data.RtRows);
    case itFlags:
      return FlagsPass(data.Flags);
    default:
      return TRdsWriteResult::Done;
  }
}

TRdsWriteResult TRdsWriteSequencer::SendBlock(int kind, int index, const QByteArray& block) {
  // A connection lost during the write (the operator disconnected, the device went away) makes
  // the block writer fail the item at once; its last error is always this item's.
  if (writer_.TxSafe(connection_, FrameCommand(msgset::WriteItemBody(kind, index)), block))
    return TRdsWriteResult::Done;
  transferError_ = true;
  return writer_.LastError() == TCommunicator::kAborted ? TRdsWriteResult::Aborted : TRdsWriteResult::Failed;
}

// ---- AF lists ---------------------------------------------------------------------------------

bool TRdsWriteSequencer::Validate(bool saving, const TAfGridTexts& shown) {
  RequireHooks();
  // A slot showing a text that is no number would reach the device as code 255.
  if (AfListIndexFits(shown.List)) {
    const int slot = FirstSlotNotANumber(shown);
    if (slot >= 0) {
      OnError(NotAFrequency(shown.List, slot, shown.FreqTexts[static_cast<size_t>(slot)]));
      return false;
    }
  }
  const TAfValidation found = RecountAndCompactAfLists(afLists_, afListsCompact_);
  if (found.Moved && !AskToContinue(kEmptyListsQuestion)) return false;
  if (!saving && found.Has875) OnWarning(k875Warning);
  return true;
}

TRdsWriteResult TRdsWriteSequencer::AfPass(int mode, const TAfGridTexts& shown) {
  if (!Validate(false, shown)) return TRdsWriteResult::Cancelled;
  if (mode & kChangedOnly) {
    // "Write Current": the chosen list at its own place, empty or not.
    const int s = shown.List;
    if (!AfListIndexFits(s)) return TRdsWriteResult::Done;
    OnProgress(100);
    OnStatus(QStringLiteral("Writing AF List ") + QString::number(s + 1));
    lastAction_ = QStringLiteral("sending AF list ") + QString::number(s + 1);
    return SendAfList(afLists_, s, s);
  }
  OnStatus(QStringLiteral("Writing AF Lists"));
  for (int i = 0; i < kAfListCount; ++i) {
    OnProgress(i * 100 / kAfListCount);
    OnStatus(QStringLiteral("Writing AF List ") + QString::number(i + 1));
    lastAction_ = QStringLiteral("sending AF list ") + QString::number(i + 1);
    const TRdsWriteResult sent = SendAfList(afListsCompact_, i, i);
    if (sent != TRdsWriteResult::Done) return sent;
  }
  return TRdsWriteResult::Done;
}

TRdsWriteResult TRdsWriteSequencer::SendAfList(TAfLists& lists, int index, int position) {
  // The block is sealed in a copy: a list whose block was refused keeps its bytes as they were.
  TAfListItem item = lists[static_cast<size_t>(index)].Item();
  SealRecord(item);
  const TRdsWriteResult sent = SendBlock(itAfList, position, ToBytes(item));
  // The list may have been edited during the wait; its check byte then fits what it holds now.
  if (sent == TRdsWriteResult::Done) SealRecord(lists[static_cast<size_t>(index)].Item());
  return sent;
}

// ---- PS and RadioText -------------------------------------------------------------------------

TRdsWriteResult TRdsWriteSequencer::TextPass(int kind, int mode, const QList<TRdsTextRow>& rows) {
  const bool ps = kind == itPsName;
  const bool justSelected = (mode & kChangedOnly) != 0;
  for (int i = 0; i < rows.size(); ++i) {
    const QString number = QString::number(i + 1);
    if (!ps) lastAction_ = QStringLiteral("sending radiotext ") + number;
    const TRdsTextRow& row = rows[i];
    if (justSelected && !row.Modified) continue;
    OnProgress(i * 100 / kPsCount);
    OnStatus((ps ? QStringLiteral("Writing PS ") : QStringLiteral("Writing Radiotext ")) + number);
    if (ps) lastAction_ = QStringLiteral("sending PS ") + number;
    int duration = 0;
    if (!row.Text.isEmpty()) {
      bool isNumber = false;
      duration = row.Duration.trimmed().toInt(&isNumber);
      // A PS duration that is no integer goes out as 0; a RadioText cannot be built without one.
      if (!isNumber) {
        if (!ps) {
          transferError_ = true;
          return TRdsWriteResult::Failed;
        }
        duration = 0;
      }
    }
    const QByteArray block =
        ps ? ToBytes(PackPsRecord(row.Text, duration)) : ToBytes(PackRtRecord(row.Text, duration));
    const TRdsWriteResult sent = SendBlock(kind, i, block);
    if (sent != TRdsWriteResult::Done) return sent;
  }
  OnRowsWritten(kind, rows);
  return TRdsWriteResult::Done;
}

// ---- flags ------------------------------------------------------------------------------------

TRdsWriteResult TRdsWriteSequencer::FlagsPass(const TFlagsView& flags) {
  // Neither an empty PI nor one that is not a 16-bit hex number is sent (as 0 or cut to its
  // low 16 bits); the operator is told and the write ends without an error state.
  if (flags.PiText.isEmpty()) {
    OnError(kPiEmpty);
    return TRdsWriteResult::Cancelled;
  }
  if (!ValidPiCode(flags.PiText)) {
    OnError(kPiInvalid);
    return TRdsWriteResult::Cancelled;
  }
  lastAction_ = QStringLiteral("sending flags ");
  OnStatus(QStringLiteral("Writing Flags"));
  return SendBlock(itFlags, 0, ToBytes(PackFlagsRecord(flags)));
}
