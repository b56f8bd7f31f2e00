#include "console/core/AnswerDecoder.h"

#include "console/core/DeviceRecords.h"
#include "console/core/device/AnswerFrame.h"
#include "console/core/device/MessageSet.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"

namespace {

// Whether an index that the device sent names one of the console's records; an answer that does
// not fit is dropped before it has any effect.
bool IndexFits(int type, int index) {
  switch (type) {
    case itAfList:
      return AfListIndexFits(index);
    case itPsName:
      return PsIndexFits(index);
    case itRadioText:
      return RtIndexFits(index);
    case itPreset:
      return PresetSlotOfAnswerIndex(index).has_value();
    default:
      return true;
  }
}

bool NeedsIndex(int type) {
  return type == itAfList || type == itPsName || type == itRadioText || type == itPreset;
}

}  // namespace

TAnswerDecoder::TAnswerDecoder(TConsoleState& state, TGetter& getter, TMycomm& connection)
    : state_(state), getter_(getter), connection_(connection) {}

void TAnswerDecoder::Decode(const QByteArray& text) {
  // Backlog guard: far more waiting at the serial port than one answer means the console has
  // fallen behind. A socket hands over what it received chunk by chunk, so what follows this
  // answer there is no backlog.
  if (!connection_.CommOnIp() && connection_.ReadBufUsed() > connection_.ReadBufSize() * 70 / 100) {
    connection_.PurgeRead();
    return;
  }
  const std::optional<TAnswerHead> head = CheckAnswerFrame(text);
  if (!head) return;
  if (head->Operation == opRead) {
    DecodeData(text, head->Type);
  } else if (head->Operation == opWrite && head->Type == itPassCode) {
    DecodePassCode(text);
  }
}

void TAnswerDecoder::Progress(int of) {
  if (OnProgress) OnProgress(qBound(0, state_.ItemsToRead * 100 / of, 100));
}

void TAnswerDecoder::DecodeData(const QByteArray& text, int type) {
  int index = -1;
  if (text.size() >= kAnswerDataPos) {
    const std::optional<int> parsed = HexPairAt(text, kAnswerIndexPos);
    if (!parsed) return;
    index = *parsed;
  }
  if (NeedsIndex(type) && (index < 0 || !IndexFits(type, index))) return;
  // Only ever mark the awaited item received: an answer of another item decoded after it, before
  // the reader looks, must not undo it.
  if (index >= 0 && type == getter_.ItemGetType() &&
      (getter_.ItemGetNumber() == -1 || getter_.ItemGetNumber() == index))
    getter_.SetItemGetStatus(true);
  --state_.ItemsToRead;

  const int size = msgset::AnswerDataSize(type, index);
  switch (type) {
    case itInfo:
      if (OnInfo) OnInfo(text);
      break;
    case itAfList: {
      Progress(kAfListCount);
      TAfListItem item;
      if (HexToBuffer(text, kAnswerDataPos, RecordBytes(item), size))
        state_.AfLists[static_cast<size_t>(index)].Item() = item;
      if (OnAfList) OnAfList(index);
      break;
    }
    case itPsName: {
      Progress(kPsCount);
      TPsRecord ps{};
      HexToBuffer(text, kAnswerDataPos, RecordBytes(ps), size);
      if (OnPsName) OnPsName(index, PsText(ps), ps.Duration);
      break;
    }
    case itRadioText: {
      Progress(kRtCount);
      TRtRecord rt{};
      HexToBuffer(text, kAnswerDataPos, RecordBytes(rt), size);
      if (OnRadioText) OnRadioText(index, RtText(rt), rt.Duration);
      break;
    }
    case itFlags:
      if (index == 1) {
        TRdsFlagsShort flags{};
        HexToBuffer(text, kAnswerDataPos, RecordBytes(flags), size);
        if (OnFlagsShort) OnFlagsShort(flags.RdsEnabled());
      } else {
        TRdsFlagsRecord flags{};
        HexToBuffer(text, kAnswerDataPos, RecordBytes(flags), size);
        if (OnFlags) OnFlags(FlagsView(flags));
      }
      break;
    case itPreset:
      HexToBuffer(text, kAnswerDataPos,
                  RecordBytes(state_.Presets[static_cast<size_t>(*PresetSlotOfAnswerIndex(index))]), size);
      Progress(kPresetCount);
      break;
    case itSetup:
      HexToBuffer(text, kAnswerDataPos, RecordBytes(state_.SystemSetup), size);
      break;
    case itMeters:
      HexToBuffer(text, kAnswerDataPos, RecordBytes(state_.Meters), size);
      if (OnMeters) OnMeters();
      break;
    case itBlock12: {
      quint8 scratch[msgset::kBlock12Size];
      HexToBuffer(text, kAnswerDataPos, scratch, size);
      break;
    }
    case itBackupStatus:
      HexToBuffer(text, kAnswerDataPos, RecordBytes(state_.BackupStatus), size);
      if (OnBackupStatus) OnBackupStatus();
      break;
    case itMpxLevels:
      HexToBuffer(text, kAnswerDataPos, RecordBytes(state_.MpxLevels), size);
      if (OnMpxLevels) OnMpxLevels();
      break;
    case itReceivedPi:
      HexToBuffer(text, kAnswerDataPos, RecordBytes(state_.ReceivedPi), size);
      if (OnReceivedPi) OnReceivedPi();
      break;
    default:
      break;
  }
}

void TAnswerDecoder::DecodePassCode(const QByteArray& text) {
  // Bytes that do not parse keep the last answer's values.
  quint8 result[2] = {state_.PassCodeResult[0], state_.PassCodeResult[1]};
  HexToBuffer(text, kAnswerIndexPos, result, 2);
  // The keep-alive's answer is never the answer a log-in or passcode change waits for; a refusal
  // is a refusal all the same, and an acceptance leaves the accepted passcode as it is.
  const bool keepAlive = state_.Polling.TakeKeepAliveAnswer();
  if (!keepAlive) {
    state_.PassCodeResult[0] = result[0];
    state_.PassCodeResult[1] = result[1];
    state_.PassCodeAnswered = true;
  }
  if (result[0] != 0) {
    connection_.PurgeReadWrite();
    state_.AcceptedPassCode = -1;
    if (OnPassCodeRefused) OnPassCodeRefused();
  } else if (!keepAlive) {
    state_.AcceptedPassCode = CurrentPassCode ? CurrentPassCode() : -1;
  }
}
