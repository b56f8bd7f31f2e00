/*
 * Maps each setup-page editor to the bytes of the setup record it shows on a given device model,
 * and moves values between those bytes and the editors. SetupEditorFields builds the per-model
 * list. The display reads each entry through SetupNumber, SetupChoice, SetupTick or SetupText
 * according to its Kind, and gathering hands the same entry to the matching Store function, so a
 * value goes back to the offset it came from. Number and choice entries go through the shared
 * field helpers, tick boxes work on one byte with Mask, and text entries convert between dotted or
 * hex text and the stored bytes.
 */
#include "console/core/processor/SetupEditors.h"

#include <QStringList>

#include <cstddef>

#include "console/core/rds/RdsRecords.h"
#include "device_comm/T_Utils.h"

namespace {

using E = TSetupEditor;
using K = TSetupEditorKind;

// A one-byte field at this record offset; address entries name only their first byte, and
// SetupText and StoreSetupText reach all four bytes from that offset directly.
TRecordField AddressAt(std::size_t offset) {
  return {static_cast<int>(offset), 1, false, 1};
}

// Reads just the byte at the field's offset, whatever its size, which fits the one-byte tick
// fields.
quint8 Byte(const TSetupRecord& record, const TSetupEditorField& f) {
  return RecordBytes(record)[f.Field.Offset];
}

}  // namespace

QList<TSetupEditorField> SetupEditorFields(const TSetupModel& m) {
  namespace f = setupfield;
  QList<TSetupEditorField> k;
  // Each entry names the editor, its kind and its field; Bit and Flag entries also carry the mask
  // that SetupTick tests.
  k.append({E::cbRdsEnabled, K::Bit, f::FlagBits, TRdsFlagsRecord::RdsEnabledMask});
  k.append({E::seRdsLevel, K::Number, f::RdsSubCarrLevel});
  k.append({E::seProcPilotLevel, K::Number, f::Pilot_Amplitude});
  k.append({E::seProcPilotPhase, K::Number, f::Pilot_Phase});
  // The trailing true sets KeepsEntryBeyondItems, so this list keeps its shown entry when the
  // stored value lies beyond its items.
  k.append({E::cbModulationType, K::Choice, f::ModulationType, 0, true});
  k.append({E::cbProcPreemphasis, K::Choice, f::Preemphasis});
  k.append({E::seAudioOutputLevel, K::Number, f::AudioOutputLevel});
  k.append({E::seDigAudioOutputLevel, K::Number, f::DigAudioOutputLevel});
  k.append({E::cbAudioOutDeemph, K::Choice, f::AudioOutputDeemphasis});
  k.append({E::cbAudioOutputMode, K::Choice, f::AudioOutputPosition});
  k.append({E::seMpxOutputLevel, K::Number, f::MpxOutputLevel});
  k.append({E::seMpxAudioLevel, K::Number, f::MpxAudioLevPercent});
  // IP address and gateway are four raw bytes rather than a named field, so they are addressed by
  // their offset in TSetupRecord.
  k.append({E::edProcessorIp, K::Address, AddressAt(offsetof(TSetupRecord, NetworkParams_IpAddress))});
  k.append({E::edProcessorGateway, K::Address, AddressAt(offsetof(TSetupRecord, NetworkParams_Gateway))});
  k.append({E::edNetMask, K::NetMask, f::NetworkParams_NetMask});
  k.append({E::seProcNetPort, K::Number, f::NetworkParams_dataport});
  // Backup_ModeFlags also holds the check-PI and ignore-regional bits on changeover models; the
  // Bit kind lets each tick box change only its own bit.
  k.append({E::cbAudioBackupEnabled, K::Bit, f::Backup_ModeFlags, kBackupEnabledBit});
  k.append({E::seAlmTimeout, K::Number, f::Backup_AlmTimeOut});
  k.append({E::seBackTimeout, K::Number, f::Backup_BackTimeOut});
  k.append({E::seAlmThreshold, K::Number, f::Backup_AlmThreshold_dB});
  k.append({E::cbMainAudioInput, K::Choice, f::Backup_MainAudioInput});
  k.append({E::cbBackAudioInput, K::Choice, f::Backup_BackupAudioInput});
  k.append({E::cbThirdInput, K::Choice, f::Backup_AudioSource3});
  k.append({E::cbAudioInput, K::Choice, f::CurrentAudioInput});
  k.append({E::seDigitalInputLevel, K::Number, f::DigitalInputLevel});
  k.append({E::seNetworkInputLevel, K::Number, f::NetworkInputLevel});
  // Three model families: preset models get preset and bypass editors, changeover models get
  // delay, PI and fourth-input editors, and both non-preset families get clip level and
  // preemphasis limiter.
  if (m.HasPresets) {
    k.append({E::seAnalogInputLevel, K::Number, f::AnalogInputLevel(m)});
    // Mask 0xFF: any nonzero byte shows ticked, and storing writes 1 or 0.
    if (HasInputHpf(m)) k.append({E::cbInputHPF, K::Flag, f::InputHPF, 0xFF});
    k.append({E::cbAnalogProc, K::Choice, f::Dep_Preset_Anlg});
    k.append({E::cbDigitalProc, K::Choice, f::Dep_Preset_Dig});
    k.append({E::cbNetworkProc, K::Choice, f::Dep_Preset_Net});
    k.append({E::cbDepPresets, K::Flag, f::Use_Dep_Presets, 0xFF});
    k.append({E::seBypassInputLevel, K::Number, f::Bypass_InputLevel(m)});
  } else {
    if (m.IsChangeOver) {
      if (HasAudioDelay(m)) k.append({E::seAudioDelay, K::Number, f::Audio_Delay});
      k.append({E::seBypassInputLevel, K::Number, f::Bypass_InputLevel(m)});
      k.append({E::edPiToMatch, K::HexWord, f::PiToMatch});
      k.append({E::cbFourthInput, K::Choice, f::FourthInput});
      k.append({E::cbCheckPI, K::Bit, f::Backup_ModeFlags, kCheckPiBit});
      k.append({E::cbIgnoreRegional, K::Bit, f::Backup_ModeFlags, kIgnoreRegionalBit});
    }
    // Models that are neither preset nor changeover models have no bypass level editor: bytes
    // 51..52 stay as read.
    k.append({E::seAnalogInputLevel, K::Number, f::AnalogInputLevel(m)});
    k.append({E::seOutClipLevel, K::Number, f::Output_ClipLevel});
    k.append({E::cbPreemphLimiter, K::Flag, f::Preemph_Limiter, 0xFF});
  }
  if (HasMpxPowerLimiter(m)) {
    // Mask 0x01 tests only bit 0 when showing, but as a Flag a store still replaces the whole byte
    // with 1 or 0.
    k.append({E::cbMpxLimiter, K::Flag, f::MPXPowerLimiterActive, 0x01});
    k.append({E::seMpxPower, K::Number, f::MPXPowerLimiterLevel});
  }
  return k;
}

double SetupNumber(const TSetupRecord& record, const TSetupEditorField& f) {
  return EditedValue(record, f.Field);
}

void StoreSetupNumber(TSetupRecord& record, const TSetupEditorField& f, double edited) {
  StoreEditedValue(record, f.Field, edited);
}

int SetupChoice(const TSetupRecord& record, const TSetupEditorField& f) {
  return StoredValue(record, f.Field);
}

// An index below 0 means the list shows no entry; storing nothing keeps a value the list could not
// show.
void StoreSetupChoice(TSetupRecord& record, const TSetupEditorField& f, int index) {
  if (index >= 0) StoreValue(record, f.Field, index);
}

// Ticked when any Mask bit is set: with mask 0xFF a byte of 2 shows ticked, with mask 0x01 it
// shows unticked.
bool SetupTick(const TSetupRecord& record, const TSetupEditorField& f) {
  return (Byte(record, f) & f.Mask) != 0;
}

void StoreSetupTick(TSetupRecord& record, const TSetupEditorField& f, bool ticked) {
  quint8& byte = RecordBytes(record)[f.Field.Offset];
  // Flag overwrites the whole byte; Bit keeps the other bits, so byte 0x05 with mask 0x04 unticked
  // becomes 0x01.
  byte = f.Kind == K::Flag ? (ticked ? 1 : 0) : WithBits(byte, f.Mask, ticked);
}

std::optional<QString> SetupText(const TSetupRecord& record, const TSetupEditorField& f) {
  switch (f.Kind) {
    case K::Address:
      // Formats the four bytes from the field's offset, first byte as first octet.
      return IpToStr(RecordBytes(record) + f.Field.Offset);
    case K::NetMask:
      // SetupNetMask gives none for a prefix outside 1..32, so the editor keeps its text.
      if (const std::optional<quint32> mask = SetupNetMask(record)) return DottedIpv4Text(*mask);
      return std::nullopt;
    case K::HexWord:
      // The stored value is narrowed to 16 bits before it becomes four hex digits.
      return PiCodeText(static_cast<quint16>(StoredValue(record, f.Field)));
    default:
      return std::nullopt;
  }
}

void StoreSetupText(TSetupRecord& record, const TSetupEditorField& f, const QString& text) {
  switch (f.Kind) {
    case K::Address:
      if (const std::optional<quint32> address = DottedIpv4(text))
        PutLongBE(*address, RecordBytes(record) + f.Field.Offset);
      break;
    case K::NetMask:
      // The mask is parsed like an address and SetSetupNetMask stores it as a prefix length.
      if (const std::optional<quint32> mask = DottedIpv4(text)) SetSetupNetMask(record, *mask);
      break;
    case K::HexWord:
      // Stored without a check, so text that is no hex number stores 0.
      StoreValue(record, f.Field, PiCodeFromText(text));
      break;
    default:
      break;
  }
}

std::optional<quint32> DottedIpv4(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  quint32 address = 0;
  for (const QString& part : parts) {
    // At most three digits keeps a part at 999 or less, so the value cannot overflow before the
    // 255 check.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
      // Signs, spaces and other characters are rejected, so " 1" or "+1" fail.
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
      value = value * 10 + (c.unicode() - '0');
    }
    if (value > 255) return std::nullopt;
    address = address << 8 | static_cast<quint32>(value);
  }
  return address;
}

QString DottedIpv4Text(quint32 address) {
  unsigned char bytes[4];
  // The inverse of DottedIpv4: the top byte becomes the first octet.
  PutLongBE(address, bytes);
  return IpToStr(bytes);
}

// input must be 0..2, since it indexes AudioInputNames directly; 1 gives "Put digital input On Air
// ?".
QString InputChangeQuestion(int input) {
  return QStringLiteral("Put %1 input On Air ?")
      .arg(QLatin1String(AudioInputNames[static_cast<size_t>(input)]));
}
