/*
 * Checks each answer text the connection delivers as one answer frame and copies its data into the
 * console's records in TConsoleState. Decode first applies the serial backlog guard and the frame
 * check. It then sends read answers to DecodeData and passcode write answers to DecodePassCode;
 * every other answer has no effect. DecodeData also tells the item reader (TGetter) when the
 * awaited item has arrived and counts ItemsToRead down. What the window should show, it passes on
 * through the optional On... hooks.
 */
#include "console/AnswerDecoder.h"

#include <cstring>

#include "console/AnswerFrame.h"
#include "console/MessageSet.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "platform/Win1252.h"

namespace {

// Whether an index that the device sent names one of the console's records; an answer that does
// not fit is dropped before it has any effect.
bool IndexFits(int type, int index) {
  // Types without indexed records accept any index. A preset index is compared by its low seven
  // bits only, matching the slot that DecodeData stores into: 0x85 selects slot 5.
  switch (type) {
    case itAfList:
      return index < kAfListCount;
    case itPsName:
      return index < kPsCount;
    case itRadioText:
      return index < kRtCount;
    case itPreset:
      return (index & 0x7F) < kPresetCount;
    default:
      return true;
  }
}

// These types must carry an index in the answer. DecodeData drops their answers when the text is
// too short to hold one.
bool NeedsIndex(int type) {
  return type == itAfList || type == itPsName || type == itRadioText || type == itPreset;
}

}  // namespace

TAnswerDecoder::TAnswerDecoder(TConsoleState& state, TGetter& getter, TMycomm& connection)
    : state_(state), getter_(getter), connection_(connection) {}

// Stops at the first zero byte or at maxLength, whichever comes first, so a record filled to the
// end without a terminator yields exactly maxLength characters. The bytes are read as
// Windows-1252.
QString TAnswerDecoder::RecordText(const quint8* bytes, int maxLength) {
  int n = 0;
  while (n < maxLength && bytes[n] != 0) ++n;
  return win1252::Decode(QByteArray(reinterpret_cast<const char*>(bytes), n));
}

// The PI code is stored low byte first: PiCode {0x34, 0x12} gives "1234". A programme type above
// 31 becomes -1, so the page can leave its list untouched. DiBits bits 3, 2 and 1 give stereo,
// artificial head and compressed.
TFlagsView TAnswerDecoder::FlagsView(const TRdsFlagsRecord& r) {
  TFlagsView v;
  v.StationId = RecordText(r.StationId, 16);
  v.Pty = r.Pty <= 31 ? r.Pty : -1;
  v.PiText = QString::asprintf("%04X", r.PiCode[0] | r.PiCode[1] << 8);
  v.Ta = (r.FlagBits & r.TaMask) != 0;
  v.Tp = (r.FlagBits & r.TpMask) != 0;
  v.MusicSpeech = (r.FlagBits & r.MsMask) != 0;
  v.Stereo = (r.DiBits & 0x08) != 0;
  v.ArtificialHead = (r.DiBits & 0x04) != 0;
  v.Compressed = (r.DiBits & 0x02) != 0;
  v.RtEnabled = (r.FlagBits & r.RtEnabledMask) != 0;
  v.RdsMute = (r.MuteBits & 0x01) != 0;
  v.RdsEnabled = (r.FlagBits & r.RdsEnabledMask) != 0;
  return v;
}

void TAnswerDecoder::Decode(const QByteArray& text) {
  // Backlog guard: far more waiting at the serial port than one answer means the console has
  // fallen behind. A socket hands over what it received chunk by chunk, so what follows this
  // answer there is no backlog.
  if (!connection_.CommOnIp() && connection_.ReadBufUsed() > connection_.ReadBufSize() * 70 / 100) {
    // Everything waiting is thrown away and this text is not decoded either. With a 4096-byte
    // buffer, the guard trips above 2867 bytes used, because of the integer arithmetic.
    connection_.PurgeRead();
    return;
  }
  // A frame that fails the check leaves no trace. Write answers other than the passcode answer are
  // acknowledgements only and are ignored.
  const std::optional<TAnswerHead> head = CheckAnswerFrame(text);
  if (!head) return;
  if (head->Operation == opRead) {
    DecodeData(text, head->Type);
  } else if (head->Operation == opWrite && head->Type == itPassCode) {
    DecodePassCode(text);
  }
}

// Gives the share of `of` still to read, clamped to 0..100: 12 items left of 24 gives 50. A read
// that spans several item kinds can leave more than `of` outstanding, which clamps to 100.
void TAnswerDecoder::Progress(int of) {
  if (OnProgress) OnProgress(qBound(0, state_.ItemsToRead * 100 / of, 100));
}

void TAnswerDecoder::DecodeData(const QByteArray& text, int type) {
  // -1 means the answer carries no index. That is accepted only for types that need none.
  int index = -1;
  if (text.size() >= kAnswerDataPos) {
    const std::optional<int> parsed = HexPairAt(text, kAnswerIndexPos);
    // A malformed index pair drops the whole answer before it counts or marks anything.
    if (!parsed) return;
    index = *parsed;
  }
  if (NeedsIndex(type) && (index < 0 || !IndexFits(type, index))) return;
  // Only ever mark the awaited item received: an answer of another item decoded after it, before
  // the reader looks, must not undo it.
  if (index >= 0 && type == getter_.ItemGetType() &&
      (getter_.ItemGetNumber() == -1 || getter_.ItemGetNumber() == index))
    getter_.SetItemGetStatus(true);
  // Counts every accepted answer, including types handled by no case below. Answers outside a read
  // also count, so the counter can go below zero; Progress clamps that to 0.
  --state_.ItemsToRead;

  // The number of data bytes HexToBuffer writes for this type. For the flags item it depends on
  // the index, because index 1 is the short form.
  const int size = msgset::AnswerDataSize(type, index);
  switch (type) {
    case itInfo:
      if (OnInfo) OnInfo(text);
      break;
    case itAfList: {
      Progress(kAfListCount);
      TAfListItem item;
      // The list is decoded into a local and copied only when every byte parsed, so a broken
      // answer leaves the stored list unchanged. The hook fires either way.
      if (HexToBuffer(text, kAnswerDataPos, reinterpret_cast<quint8*>(&item), size))
        state_.AfLists[static_cast<size_t>(index)].Item = item;
      if (OnAfList) OnAfList(index);
      break;
    }
    case itPsName: {
      Progress(kPsCount);
      // Zero-initialised, so a short answer still ends the text at a zero byte for RecordText.
      TPsRecord ps{};
      HexToBuffer(text, kAnswerDataPos, reinterpret_cast<quint8*>(&ps), size);
      if (OnPsName) OnPsName(index, RecordText(ps.PsText, 8), ps.Duration);
      break;
    }
    case itRadioText: {
      Progress(kRtCount);
      TRtRecord rt{};
      // The RadioText is cut at 64 characters, the same length the RT grid allows for editing.
      HexToBuffer(text, kAnswerDataPos, reinterpret_cast<quint8*>(&rt), size);
      if (OnRadioText) OnRadioText(index, RecordText(rt.RtText, 64), rt.Duration);
      break;
    }
    case itFlags: {
      // Both forms are decoded into zeroed storage of the full record. Any index other than 1
      // takes the full form.
      TRdsFlagsRecord flags{};
      HexToBuffer(text, kAnswerDataPos, reinterpret_cast<quint8*>(&flags), size);
      if (index == 1) {
        // The short form: its first byte carries the RDS-enabled bit.
        if (OnFlagsShort) OnFlagsShort((flags.PiCode[0] & TRdsFlagsRecord::RdsEnabledMask) != 0);
      } else if (OnFlags) {
        OnFlags(FlagsView(flags));
      }
      break;
    }
    case itPreset:
      // Decoded straight into the console's preset mirror at the slot the masked index names.
      // Unlike the AF list, this does not depend on the parse result.
      HexToBuffer(text, kAnswerDataPos, state_.Presets[static_cast<size_t>(index & 0x7F)].Bytes, size);
      Progress(kPresetCount);
      break;
    case itSetup:
      HexToBuffer(text, kAnswerDataPos, state_.SystemSetup.Bytes, size);
      break;
    case itMeters:
      HexToBuffer(text, kAnswerDataPos, state_.Meters.Bytes, size);
      if (OnMeters) OnMeters();
      break;
    case itBlock12: {
      // The data is parsed and then dropped; the answer only counts toward the read and marks the
      // item received.
      quint8 scratch[msgset::kBlock12Size];
      HexToBuffer(text, kAnswerDataPos, scratch, size);
      break;
    }
    case itBackupStatus:
      HexToBuffer(text, kAnswerDataPos, state_.BackupStatus.Bytes, size);
      if (OnBackupStatus) OnBackupStatus();
      break;
    case itMpxLevels:
      HexToBuffer(text, kAnswerDataPos, state_.MpxLevels.Bytes, size);
      if (OnMpxLevels) OnMpxLevels();
      break;
    case itReceivedPi:
      HexToBuffer(text, kAnswerDataPos, state_.ReceivedPi.Bytes, size);
      if (OnReceivedPi) OnReceivedPi();
      break;
    default:
      break;
  }
}

void TAnswerDecoder::DecodePassCode(const QByteArray& text) {
  // A passcode write answer carries its two result bytes at the index position, not the data
  // position.
  HexToBuffer(text, kAnswerIndexPos, state_.PassCodeResult, 2);
  // Set whether the code was accepted or refused, so a waiting log-in sees that an answer came.
  state_.PassCodeAnswered = true;
  if (state_.PassCodeResult[0] != 0) {
    // On refusal, both directions of the connection are purged and the log-in is forgotten before
    // the hook runs.
    connection_.PurgeReadWrite();
    state_.AcceptedPassCode = -1;
    if (OnPassCodeRefused) OnPassCodeRefused();
  } else {
    // With no hook set, the accepted log-in is remembered as -1, the same as no log-in.
    state_.AcceptedPassCode = CurrentPassCode ? CurrentPassCode() : -1;
  }
}
