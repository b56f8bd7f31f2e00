// The device's answers: the answer frame, the decoder that copies an answer into the console's
// records, and the device information record with its model rules. The input is taken three ways:
// as an answer text as it arrives; as item type, index and data of a well-formed frame built from
// it; and as the data of an information answer. A model of the answer rules says what each answer
// must change: a frame that fails a check changes nothing, an accepted one only its own record,
// with the data it carries.
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>

#include "console/core/AnswerDecoder.h"
#include "console/core/ConsoleState.h"
#include "console/core/device/AnswerFrame.h"
#include "console/core/device/DeviceInfo.h"
#include "console/core/device/MessageSet.h"
#include "console/core/device/RecordBytes.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kTypedPassCode = 1234;

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the two characters at 0-based `at`, when both are hex digits.
int PairAt(const QByteArray& t, qsizetype at) {
  if (at < 0 || at + 1 >= t.size()) return -1;
  const int hi = Hex(t[at]), lo = Hex(t[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The data bytes from character 8 on, up to `count`, stopping at the first pair that is not hex
// (a frame ends with ">", so a pair is never cut short).
QByteArray DataBytes(const QByteArray& t, int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) {
    const int b = PairAt(t, 7 + 2 * i);
    if (b < 0) break;
    out.append(static_cast<char>(b));
  }
  return out;
}

struct Head {
  int op;
  int type;
};

// The frame checks: "<" first, ">" last, the two characters before ">" the XOR of all before them,
// operation and type hex.
std::optional<Head> Accepted(const QByteArray& t) {
  const qsizetype n = t.size();
  if (n < 4 || t[0] != '<' || t[n - 1] != '>') return std::nullopt;
  quint8 x = 0;
  for (qsizetype i = 0; i < n - 3; ++i) x ^= static_cast<quint8>(t[i]);
  if (PairAt(t, n - 3) != x) return std::nullopt;
  const int op = PairAt(t, 1), type = PairAt(t, 3);
  if (op < 0 || type < 0) return std::nullopt;
  return Head{op, type};
}

QByteArray Frame(int op, int type, int index, const QByteArray& data, bool lowerCase) {
  QByteArray t = "<" + QByteArray::number(op, 16).rightJustified(2, '0') +
                 QByteArray::number(type, 16).rightJustified(2, '0') +
                 QByteArray::number(index, 16).rightJustified(2, '0') + data.toHex();
  t = lowerCase ? t.toLower() : t.toUpper();
  const quint8 check = XorChecksum(t);
  const QByteArray digits = QByteArray::number(check, 16).rightJustified(2, '0');
  return t + (lowerCase ? digits.toLower() : digits.toUpper()) + ">";
}

// Every byte the decoder may change, in one block.
QByteArray Snapshot(const TConsoleState& s) {
  QByteArray b;
  auto add = [&](const void* p, std::size_t n) {
    b.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
  };
  add(s.DeviceInfo.Bytes.data(), s.DeviceInfo.Bytes.size());
  b.append(s.ThisProdName);
  for (const TAfLists* lists : {&s.AfLists, &s.AfListsCompact})
    for (const TAfListRecord& a : *lists) add(RecordBytes(a.Item()), sizeof(TAfListItem));
  for (const TPresetSlot& p : s.Presets) add(RecordBytes(p), sizeof p);
  add(RecordBytes(s.SystemSetup), sizeof s.SystemSetup);
  add(&s.Meters, sizeof s.Meters);
  add(&s.BackupStatus, sizeof s.BackupStatus);
  add(&s.MpxLevels, sizeof s.MpxLevels);
  add(&s.ReceivedPi, sizeof s.ReceivedPi);
  add(&s.ItemsToRead, sizeof s.ItemsToRead);
  add(s.PassCodeResult, sizeof s.PassCodeResult);
  add(&s.PassCodeAnswered, sizeof s.PassCodeAnswered);
  add(&s.AcceptedPassCode, sizeof s.AcceptedPassCode);
  add(&s.AbortSilently, sizeof s.AbortSilently);
  add(&s.TransferError, sizeof s.TransferError);
  return b;
}

// The part of the state the decoder may change, copied for the model to work on.
void CopyRecords(const TConsoleState& from, TConsoleState& to) {
  to.DeviceInfo = from.DeviceInfo;
  to.ThisProdName = from.ThisProdName;
  to.AfLists = from.AfLists;
  to.AfListsCompact = from.AfListsCompact;
  to.Presets = from.Presets;
  to.SystemSetup = from.SystemSetup;
  to.Meters = from.Meters;
  to.BackupStatus = from.BackupStatus;
  to.MpxLevels = from.MpxLevels;
  to.ReceivedPi = from.ReceivedPi;
  to.ItemsToRead = from.ItemsToRead;
  std::copy(std::begin(from.PassCodeResult), std::end(from.PassCodeResult), to.PassCodeResult);
  to.PassCodeAnswered = from.PassCodeAnswered;
  to.AcceptedPassCode = from.AcceptedPassCode;
  to.AbortSilently = from.AbortSilently;
  to.TransferError = from.TransferError;
}

void Overwrite(quint8* record, const QByteArray& data) {
  std::copy(data.begin(), data.end(), reinterpret_cast<char*>(record));
}

// What the answer rules say the state becomes after `text`; `flag` the item reader's flag.
void ApplyModel(TConsoleState& s, bool& flag, int awaitedType, int awaitedNumber, const QByteArray& text) {
  const std::optional<Head> head = Accepted(text);
  if (!head) return;
  if (head->op == opWrite && head->type == itPassCode) {
    for (int i = 0; i < 2; ++i) {
      const int b = PairAt(text, 5 + 2 * i);
      if (b < 0) break;
      s.PassCodeResult[i] = static_cast<quint8>(b);
    }
    s.PassCodeAnswered = true;
    s.AcceptedPassCode = s.PassCodeResult[0] != 0 ? -1 : kTypedPassCode;
    return;
  }
  if (head->op != opRead) return;
  int index = -1;
  if (text.size() >= 8) {
    index = PairAt(text, 5);
    if (index < 0) return;
  }
  const int type = head->type;
  const int limit = type == itAfList      ? kAfListCount
                    : type == itPsName    ? kPsCount
                    : type == itRadioText ? kRtCount
                    : type == itPreset    ? kPresetCount
                                          : -1;
  // Indexed items out of range are dropped whole (the records have no room for them).
  if (limit >= 0 && (index < 0 || (type == itPreset ? index & 0x7F : index) >= limit)) return;
  if (index >= 0 && type == awaitedType && (awaitedNumber == -1 || awaitedNumber == index)) flag = true;
  --s.ItemsToRead;
  const QByteArray data = DataBytes(text, msgset::AnswerDataSize(type, index));
  switch (type) {
    case itAfList:
      if (data.size() == 27) Overwrite(RecordBytes(s.AfLists[index].Item()), data);
      break;
    case itPreset:
      Overwrite(RecordBytes(s.Presets[index & 0x7F]), data);
      break;
    case itSetup:
      Overwrite(RecordBytes(s.SystemSetup), data);
      break;
    case itMeters:
      Overwrite(RecordBytes(s.Meters), data);
      break;
    case itBackupStatus:
      Overwrite(RecordBytes(s.BackupStatus), data);
      break;
    case itMpxLevels:
      Overwrite(RecordBytes(s.MpxLevels), data);
      break;
    case itReceivedPi:
      Overwrite(RecordBytes(s.ReceivedPi), data);
      break;
    default:  // information (checked on its own), shown-only items, and items without data
      break;
  }
}

// The information answer: what it makes of the record, and what the console concludes.
void CheckInfo(const QByteArray& frame, TDeviceInfo& info, QByteArray& prodName) {
  const TDeviceInfo before = info;
  const QByteArray nameBefore = prodName;
  const TInfoVerdict v = ReadInfoAnswer(frame, info, prodName);
  const QByteArray data = DataBytes(frame, 50);
  TDeviceInfo head = before;
  Overwrite(head.Bytes.data(), data.left(4));

  if (!head.HasMagic()) {
    FUZZ_CHECK(v.kind == TInfoVerdict::Kind::OlderLayout);
    FUZZ_CHECK(info.Bytes == head.Bytes && prodName == nameBefore);
    FUZZ_CHECK(v.Lines.size() == 2);
    // The revision: data bytes 11..14 as a little-endian number (0 unless all eight digits are
    // hex), in decimal with one leading zero when shorter than 8 digits, two digits per group.
    quint32 revision = 0;
    const QByteArray rev = frame.mid(29, 8);
    if (rev.size() == 8 && std::all_of(rev.begin(), rev.end(), [](char c) { return Hex(c) >= 0; }))
      for (int i = 3; i >= 0; --i) revision = revision << 8 | static_cast<quint32>(PairAt(rev, 2 * i));
    QString digits = QString::number(revision);
    if (digits.size() < 8) digits.prepend(u'0');
    FUZZ_CHECK(v.Lines[0] == "Firmware revision:" + digits.mid(0, 2) + "." + digits.mid(2, 2) + "." +
                                 digits.mid(4, 2) + "." + digits.mid(6, 2));
    static const QRegularExpression name(
        QStringLiteral("^Product name:([^\\x00-\\x20a-z].*[^\\x00-\\x20a-z]|[^\\x00-\\x20a-z])?$"),
        QRegularExpression::DotMatchesEverythingOption);
    FUZZ_CHECK(name.match(v.Lines[1]).hasMatch());
    return;
  }
  const int family = head.Bytes[2] | head.Bytes[3] << 8;
  if (family != 1 && family != 2) {
    FUZZ_CHECK(v.kind == TInfoVerdict::Kind::NotCompatible && v.Lines.isEmpty());
    FUZZ_CHECK(prodName == nameBefore);
    return;
  }
  const TDeviceInfoLayout& l = family == 1 ? kFamily1 : kFamily2;
  TDeviceInfo expected = before;
  Overwrite(expected.Bytes.data(), data.left(l.Size));
  FUZZ_CHECK(info.Bytes == expected.Bytes);
  FUZZ_CHECK(prodName == QByteArray(reinterpret_cast<const char*>(&info.Bytes[l.ProductName]), 11));

  FUZZ_CHECK(v.Lines.size() == (family == 1 ? 5 : 7));
  FUZZ_CHECK(v.Lines[0].size() == 11);
  const quint8* fw = &info.Bytes[l.SystemFw];
  FUZZ_CHECK(v.Lines[1] == QString::asprintf("System Fw:%d.%d.%d.%d", fw[0], fw[1], fw[2], fw[3]));
  FUZZ_CHECK(v.Lines[family == 1 ? 4 : 5].size() == 7 + 22 &&
             v.Lines[family == 1 ? 4 : 5].startsWith("Serial:"));
  const int version = fw[0] * 1000 + fw[1] * 100 + fw[2] * 10 + fw[3];
  const bool coderOnly = (info.Bytes[48] & 0x80) != 0;
  FUZZ_CHECK(v.RdsAudioMute == (coderOnly && version > 3201));
  if (version / 100 >= 33) {
    FUZZ_CHECK(v.kind == TInfoVerdict::Kind::FirmwareNotCompatible);
    return;
  }
  FUZZ_CHECK(v.kind == TInfoVerdict::Kind::Accepted);
  FUZZ_CHECK(v.Conform32xx == (prodName.contains("AUDIO-QBT") || version / 100 >= 32));
  FUZZ_CHECK(v.StereoCoder == ((info.Bytes[48] & 0x40) != 0));
  FUZZ_CHECK(model::HasRdsCoder(info) == ((info.Bytes[l.Features] & 0x01) != 0));
  FUZZ_CHECK(model::HasPresets(info, prodName) ==
             (family == 2 && !prodName.contains("AUDIO-QBT") && !coderOnly));
}

struct Console {
  TMycomm connection;
  TGetter getter;
  std::unique_ptr<TConsoleState> state = std::make_unique<TConsoleState>();
  std::unique_ptr<TConsoleState> expected = std::make_unique<TConsoleState>();
  TAnswerDecoder decoder{*state, getter, connection};

  Console() {
    decoder.CurrentPassCode = [] { return kTypedPassCode; };
    decoder.OnProgress = [](int position) { FUZZ_CHECK(position >= 0 && position <= 100); };
    decoder.OnPsName = [](int index, const QString& text, int duration) {
      FUZZ_CHECK(index >= 0 && index < kPsCount && text.size() <= 8 && !text.contains(QChar(0)));
      FUZZ_CHECK(duration >= 0 && duration <= 255);
    };
    decoder.OnRadioText = [](int index, const QString& text, int duration) {
      FUZZ_CHECK(index >= 0 && index < kRtCount && text.size() <= 64 && !text.contains(QChar(0)));
      FUZZ_CHECK(duration >= 0 && duration <= 255);
    };
    decoder.OnFlags = [](const TFlagsView& f) {
      FUZZ_CHECK(f.StationId.size() <= 16 && f.Pty >= -1 && f.Pty <= 31);
      static const QRegularExpression pi(QStringLiteral("^[0-9A-F]{4}$"));
      FUZZ_CHECK(pi.match(f.PiText).hasMatch());
    };
    decoder.OnInfo = [this](const QByteArray& frame) {
      CheckInfo(frame, state->DeviceInfo, state->ThisProdName);
    };
  }

  // Decodes `text` and compares the state with the model's.
  void DecodeAndCheck(const QByteArray& text, int awaitedType, int awaitedNumber) {
    getter.SetItemGetType(awaitedType);
    getter.SetItemGetNumber(awaitedNumber);
    getter.SetItemGetStatus(false);
    CopyRecords(*state, *expected);
    bool expectedFlag = false;
    ApplyModel(*expected, expectedFlag, awaitedType, awaitedNumber, text);
    decoder.Decode(text);
    const std::optional<Head> head = Accepted(text);
    if (head && head->op == opRead && head->type == itInfo) {
      // The information record is checked by CheckInfo; the rest as modelled.
      expected->DeviceInfo = state->DeviceInfo;
      expected->ThisProdName = state->ThisProdName;
    }
    FUZZ_CHECK(Snapshot(*state) == Snapshot(*expected));
    FUZZ_CHECK(getter.ItemGetStatus() == expectedFlag);
    const std::optional<TAnswerHead> frame = CheckAnswerFrame(text);
    FUZZ_CHECK(frame.has_value() == head.has_value());
    if (frame) FUZZ_CHECK(frame->Operation == head->op && frame->Type == head->type);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Console* console = new Console;  // one connection for the process, as the window has
  *console->state = TConsoleState{};
  const QByteArray bytes = fuzz::Bytes(data, size);

  // As it arrives.
  console->DecodeAndCheck(bytes, itPsName, -1);

  // A well-formed answer of the type, index and data the input gives.
  if (size >= 3) {
    const int op = (data[0] & 0x80) ? opWrite : opRead;
    const int type = (data[0] & 0x40) ? itPassCode : data[0] & 0x0F;
    const int index = data[1];
    const bool lowerCase = (data[2] & 1) != 0;
    const QByteArray frame = Frame(op, type, index, bytes.mid(3), lowerCase);
    FUZZ_CHECK(Accepted(frame).has_value());
    console->DecodeAndCheck(frame, type, (data[2] & 2) ? -1 : index);
  }

  // The data of an information answer.
  TDeviceInfo info;
  QByteArray prodName = "before";
  CheckInfo(Frame(opRead, itInfo, 0, bytes.left(60), (size & 1) != 0), info, prodName);
  return 0;
}
