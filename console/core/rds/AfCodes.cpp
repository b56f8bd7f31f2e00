/*
 * Converts between AF frequencies in MHz, their one-byte codes and the texts the AF grid shows. A
 * typed text is parsed by FreqTextValue, turned into a code by AfCodeOfFreq, range-tested by
 * AfCodeAccepted and shown again through AfCodeText, so a cell shows the frequency of the code
 * actually stored.
 */
#include "console/core/rds/AfCodes.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <limits>

#include "console/core/device/RecordField.h"

namespace {

constexpr int kCodeOffset = 875;  // 87.5 MHz in tenths

// Narrows a 64-bit scaled value to int by saturating at the int limits instead of wrapping.
int ClampToInt(qint64 v) {
  return static_cast<int>(
      std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// "%.1f" with the given decimal separator.
QString OneDecimal(const char* format, double value, QChar decimalSeparator) {
  QString text = QString::asprintf(format, value);
  if (decimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimalSeparator);
  return text;
}

}  // namespace

int AfCodeOfFreq(double mhz) {
  // Ten times the frequency, rounded, minus 875: 98.06 gives 980.6, rounded 981, code 106, whose
  // text is 98.1.
  return ClampToInt(RoundScaled(mhz, 10) - kCodeOffset);
}

double AfFreqOfCode(int code) {
  return (static_cast<double>(code) + kCodeOffset) / 10.0;
}

int LowestCode(double lowestAfFreq) {
  return AfCodeOfFreq(lowestAfFreq);
}

bool AfCodeAccepted(int code, double lowestAfFreq) {
  return code >= LowestCode(lowestAfFreq) && code <= kHighestAfCode;
}

QChar ProcessDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

std::optional<double> FreqTextValue(const QString& text, QChar decimalSeparator) {
  QString t = text.trimmed();
  if (decimalSeparator != QLatin1Char('.')) {
    // With another separator a point is refused rather than read, so "98.1" is no number under a
    // comma locale; the separator then becomes a point for the pattern and for from_chars.
    if (t.contains(QLatin1Char('.'))) return std::nullopt;
    t.replace(decimalSeparator, QLatin1Char('.'));
  }
  static const QRegularExpression number(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  if (!number.match(t).hasMatch()) return std::nullopt;
  const QByteArray ascii = t.toLatin1();
  const char* first = ascii.constData();
  const char* last = first + ascii.size();
  // The sign is taken off because from_chars does not accept a leading plus; it is put back on the
  // result.
  const bool negative = *first == '-';
  if (*first == '+' || negative) ++first;
  double value = 0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double: too small is zero, too large stays far outside every range.
    const QByteArray digits(first, last - first);
    const qsizetype e = digits.toLower().indexOf('e');
    const QByteArray whole = digits.left(digits.indexOf('.') >= 0 ? digits.indexOf('.') : digits.size());
    // Too small is told by a negative exponent or, without an exponent, by only zeros before the
    // point.
    const bool tiny = e >= 0 ? digits.at(e + 1) == '-' : whole.count('0') == whole.size();
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (r.ec != std::errc() || r.ptr != last) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<int> FreqTextToAfCode(const QString& text, QChar decimalSeparator) {
  const std::optional<double> value = FreqTextValue(text, decimalSeparator);
  if (!value) return std::nullopt;
  return AfCodeOfFreq(*value);
}

QString AfCodeText(int code, QChar decimalSeparator) {
  // The filler 205 and any byte from 205 to 255 give the empty text of an empty slot.
  if (code < 0 || code > kHighestAfCode) return QString();
  return OneDecimal("%3.1f", AfFreqOfCode(code), decimalSeparator);
}

int CompareAfFreq(double a, double b) {
  // Differences under half a tenth round to 0, so 98.1 and 98.06 compare equal, as their codes do.
  return ClampToInt(RoundScaled(a - b, 10));
}

TAfEntryCheck CheckAfFreqText(const QString& text, double lowestAfFreq, QChar decimalSeparator) {
  TAfEntryCheck check;
  if (text.isEmpty()) return check;
  const std::optional<int> code = FreqTextToAfCode(text, decimalSeparator);
  if (!code) {
    check.kind = TAfEntryCheck::Kind::NotANumber;
  } else if (!AfCodeAccepted(*code, lowestAfFreq)) {
    check.kind = TAfEntryCheck::Kind::OutOfRange;
    check.Code = *code;
  } else {
    check.kind = TAfEntryCheck::Kind::Accepted;
    check.Code = *code;
    check.CellText = AfCodeText(*code, decimalSeparator);
  }
  return check;
}

QString AfRangeWarning(double lowestAfFreq, QChar decimalSeparator) {
  return QStringLiteral("Warning! Frequency is not in ") +
         OneDecimal("%.1f", lowestAfFreq, decimalSeparator) + QStringLiteral(" - 107.9 range");
}
