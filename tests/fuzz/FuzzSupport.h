#pragma once
// What the fuzz harnesses share. A harness is one file tests/fuzz/<folder>/<Name>Fuzz.cpp that
// defines LLVMFuzzerTestOneInput for one parser of outside input and checks the invariants its
// format gives with FUZZ_CHECK; its seed corpus, and every input that once failed, live in
// tests/fuzz/corpus/<Name>Fuzz/. The same file builds as a libFuzzer program (VONABEL_FUZZ, run
// by scripts/fuzz.sh) and, in the normal build, as a program that replays its corpus (a test).
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class IniFile;

// Stops the run when an invariant does not hold: the message names it, and under libFuzzer the
// abort keeps the input as a crash.
#define FUZZ_CHECK(cond) ((cond) ? void(0) : fuzz::Fail(#cond, __FILE__, __LINE__))

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] void Fail(const char* what, const char* file, int line);

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder of this process for the parsers that read files (on tmpfs where there is one, as
// every input is written there); empty when none could be made.
const QString& ScratchDir();
// Writes `bytes` as the file `name` in the scratch folder and returns its path.
QString WriteScratch(const QString& name, const QByteArray& bytes);
// Removes the file `name` from the scratch folder, when it is there.
void RemoveScratch(const QString& name);

// Part `index` of `count` near-equal parts of `text`, cut between characters, never inside a
// surrogate pair.
QString TextPart(const QString& text, int index, int count);

// The lines of a file's bytes with their line ends kept, so that two versions can be compared
// line by line.
struct FileLine {
  QByteArray text;
  QByteArray ending;  // "\r\n", "\n" or empty for an unterminated last line
};
QList<FileLine> SplitFileLines(const QByteArray& bytes);

// The name of the key a line sets (the text before "=", trimmed), empty for other lines.
QByteArray KeyOfLine(const QByteArray& line);

// True when every line of `before` is still in `after`, in the same order and with its line end
// (a last line without one may have gained one), apart from the lines `mayChange` names. Lines
// that `after` adds anywhere are allowed.
bool LinesKept(const QByteArray& before, const QByteArray& after,
               const std::function<bool(const QByteArray& line)>& mayChange);

// For the record files kept as INI keys: true when every key of `section` that the writer put into
// `saved` and that `source` sets to an integer holds in `saved` the integer `expected` gives for
// it (the value itself when `expected` is empty; std::nullopt: the key is not compared).
using ExpectedInteger = std::function<std::optional<int>(const QString& key, int sourceValue)>;
bool IntegersAsInSource(const IniFile& source, const IniFile& saved, const QString& section,
                        const ExpectedInteger& expected = {});

// For the record files kept as INI keys: the record a plain reading of the file gives, byte for
// byte, where that reading settles it.
class RecordAsInFile {
 public:
  // `before`: the record's bytes before the load; a byte no key sets keeps its value.
  explicit RecordAsInFile(QByteArray before);

  // An integer key of `width` bytes (1 or 2, low byte first) at `offset`: its value, or none where
  // the reading cannot settle it. A value the field cannot hold with its sign fails the load.
  void Number(int offset, int width, bool isSigned, std::optional<int> value);
  void SetByte(int offset, quint8 value) { bytes_[offset] = static_cast<char>(value); }
  quint8 Byte(int offset) const { return static_cast<quint8>(bytes_[offset]); }
  // Bytes that are not compared.
  void Unknown(int offset, int width);

  // A key holds a number its field cannot: the load fails.
  bool Refused() const { return refused_; }
  // A key whose value the reading cannot settle.
  bool Unsettled() const { return unsettled_; }
  // Every settled byte of `loaded` is as the file gives it; the first that is not is named.
  void Check(const quint8* loaded) const;

 private:
  QByteArray bytes_;
  QList<bool> known_;
  bool refused_ = false;
  bool unsettled_ = false;
};

}  // namespace fuzz
