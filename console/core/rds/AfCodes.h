#pragma once
// Alternative frequencies and their one-byte codes: code = f x 10 - 875 with f in MHz, rounded to
// the nearest tenth, exact halves to the even neighbour. Code 0 is 87.5 MHz, 1 is 87.6 MHz and
// 204 is 107.9 MHz; 205 marks an empty slot. Frequencies are worked in double precision, so that
// 87.6 never turns into the code or the text of 87.5.
#include <QChar>
#include <QString>

#include <optional>

inline constexpr int kHighestAfCode = 204;
inline constexpr double kHighestAfFreq = 107.9;
// The lowest frequency the editor and the file reader accept: 87.6 MHz as the RDS standard has
// it, or 87.5 MHz when the init.ini option Allow_875_AF is set.
inline constexpr double kStandardLowestAfFreq = 87.6;
inline constexpr double kAllow875LowestAfFreq = 87.5;

constexpr double LowestAfFreqFor(bool allow875Af) {
  return allow875Af ? kAllow875LowestAfFreq : kStandardLowestAfFreq;
}

// The code of a frequency in MHz, not limited to 0..204 (-1 for 87.4, 205 for 108.0).
int AfCodeOfFreq(double mhz);
// The frequency of a code in MHz.
double AfFreqOfCode(int code);
// The code of `LowestAfFreq`: 0 or 1.
int LowestCode(double lowestAfFreq);
// LowestCode <= code <= 204.
bool AfCodeAccepted(int code, double lowestAfFreq);

// The decimal separator of the process: that of the program's locale.
QChar ProcessDecimalSeparator();
// A text read as a floating-point number with `decimalSeparator`: optional sign, digits with at
// most one separator, optional exponent; blanks around it are ignored. None when it is no number.
std::optional<double> FreqTextValue(const QString& text, QChar decimalSeparator = ProcessDecimalSeparator());
// The code of the number in `text`; none when the text is no number, which callers keep apart
// from every code.
std::optional<int> FreqTextToAfCode(const QString& text, QChar decimalSeparator = ProcessDecimalSeparator());

// "%3.1f" of the code's frequency for codes 0..204, with the process's decimal separator; an
// empty text (an empty slot) for any other code.
QString AfCodeText(int code, QChar decimalSeparator = ProcessDecimalSeparator());

// The ordering of two AF entries by frequency in MHz: (a - b) x 10 rounded to the nearest
// integer; negative sorts a first.
int CompareAfFreq(double a, double b);

// What a typed frequency gives in a slot of the AF grid.
struct TAfEntryCheck {
  enum class Kind : int {
    Empty = 0,       // refused: the cell may not be left empty
    NotANumber = 1,  // kept as typed; no code is stored
    OutOfRange = 2,  // refused with the range warning
    Accepted = 3,    // `Code` is stored, the cell shows `CellText`
  };
  Kind kind = Kind::Empty;
  int Code = 0;
  // The text of the code stored (98.06 shows 98.1), so that the cell, the list and what is sent
  // always agree, and the grid read back gives the same code.
  QString CellText;
};
TAfEntryCheck CheckAfFreqText(const QString& text, double lowestAfFreq,
                              QChar decimalSeparator = ProcessDecimalSeparator());
// "Warning! Frequency is not in 87.6 - 107.9 range" with the lowest frequency in place.
QString AfRangeWarning(double lowestAfFreq, QChar decimalSeparator = ProcessDecimalSeparator());
