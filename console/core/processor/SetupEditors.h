#pragma once
// The system setup record as its editors show it: which editor of the setup page shows which
// bytes on which device model, and how a value moves between the record and the editor. The
// setup display puts every listed field into its editor; gathering the editors stores them back
// in the same places, so bytes that no editor of the model names keep the values last read.
//
// An editor that cannot show the record's value (a choice beyond its items, a number outside its
// range, a mask prefix outside 1..32) leaves the bytes as read until the operator changes it:
// the page then hands in no value for it.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "console/core/processor/ProcessorRecords.h"

// The editors of the setup record, by their control names.
enum class TSetupEditor : int {
  // "System"
  cbRdsEnabled = 0,
  seRdsLevel = 1,
  seProcPilotLevel = 2,
  seProcPilotPhase = 3,
  cbModulationType = 4,
  cbProcPreemphasis = 5,
  seMpxOutputLevel = 6,
  seMpxAudioLevel = 7,
  seOutClipLevel = 8,
  cbPreemphLimiter = 9,
  cbMpxLimiter = 10,
  seMpxPower = 11,
  edProcessorIp = 12,
  edNetMask = 13,
  edProcessorGateway = 14,
  seProcNetPort = 15,
  // "AUDIO Input-Output"
  cbAudioInput = 16,
  seAnalogInputLevel = 17,
  seDigitalInputLevel = 18,
  seNetworkInputLevel = 19,
  seBypassInputLevel = 20,
  seAudioOutputLevel = 21,
  cbAudioOutputMode = 22,
  cbAudioOutDeemph = 23,
  seDigAudioOutputLevel = 24,
  cbDepPresets = 25,
  cbAnalogProc = 26,
  cbDigitalProc = 27,
  cbNetworkProc = 28,
  cbInputHPF = 29,
  seAudioDelay = 30,
  cbAudioBackupEnabled = 31,
  seAlmTimeout = 32,
  seBackTimeout = 33,
  seAlmThreshold = 34,
  cbMainAudioInput = 35,
  cbBackAudioInput = 36,
  cbThirdInput = 37,
  cbFourthInput = 38,
  edPiToMatch = 39,
  cbCheckPI = 40,
  cbIgnoreRegional = 41,
};
inline constexpr int kSetupEditorCount = 42;

enum class TSetupEditorKind : int {
  Number = 0,   // a spin editor: the stored integer / scale
  Choice = 1,   // a choice list: the item index
  Flag = 2,     // a tick box: shown ticked when a bit of Mask is set, stored as the byte 1 or 0
  Bit = 3,      // a tick box: shows and sets the bit Mask, the other bits keep their values
  Address = 4,  // a dotted IPv4 address of four bytes, first octet first
  NetMask = 5,  // a dotted mask, stored as its prefix length
  HexWord = 6,  // a 16-bit number as four upper-case hex digits
};

struct TSetupEditorField {
  TSetupEditor Editor;
  TSetupEditorKind Kind;
  TRecordField Field;  // Address: the first of its four bytes
  quint8 Mask = 0;
  // A choice list whose stored value lies beyond its items keeps the entry it showed (the
  // modulation list) instead of showing none.
  bool KeepsEntryBeyondItems = false;
};

// The setup page's fields on a model, in the order the setup display shows them.
QList<TSetupEditorField> SetupEditorFields(const TSetupModel& model);

// Number editors.
double SetupNumber(const TSetupRecord& record, const TSetupEditorField& field);
void StoreSetupNumber(TSetupRecord& record, const TSetupEditorField& field, double edited);
// Choice lists: the item index; an index below 0 (no entry) stores nothing.
int SetupChoice(const TSetupRecord& record, const TSetupEditorField& field);
void StoreSetupChoice(TSetupRecord& record, const TSetupEditorField& field, int index);
// Tick boxes.
bool SetupTick(const TSetupRecord& record, const TSetupEditorField& field);
void StoreSetupTick(TSetupRecord& record, const TSetupEditorField& field, bool ticked);
// Text editors: addresses, the mask and the hex word. None for a mask prefix outside 1..32 (the
// editor keeps its text). Storing an address or mask that is not one keeps the bytes; a hex word
// that is no hex number stores 0.
std::optional<QString> SetupText(const TSetupRecord& record, const TSetupEditorField& field);
void StoreSetupText(TSetupRecord& record, const TSetupEditorField& field, const QString& text);

// A dotted IPv4 address "a.b.c.d" (four decimal numbers 0..255) as its 32-bit value, the first
// number in the top byte; none for any other text.
std::optional<quint32> DottedIpv4(const QString& text);
QString DottedIpv4Text(quint32 address);

// The inputs as the question of an input change names them (index = input number).
inline constexpr std::array<const char*, 3> AudioInputNames{"analog", "digital", "sdi-net"};
// "Put " + name + " input On Air ?" for input 0..2.
QString InputChangeQuestion(int input);
