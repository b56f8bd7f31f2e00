/*
 * Rewrites single hex digits at the front of the PI text, using only the low 4 bits of each value.
 */
#include "console/core/rds/PiCodeDigits.h"

namespace {

QString HexDigitText(int value) {
  return QString::number(value & 0xF, 16).toUpper();
}

}  // namespace

QString PiWithCountryDigit(const QString& pi, int countryDigit) {
  return HexDigitText(countryDigit) + pi.mid(1);
}

QString PiWithCoverage(const QString& pi, int countryDigit, int coverage) {
  const QString base = pi.isEmpty() ? HexDigitText(countryDigit) : pi;
  return base.left(1) + HexDigitText(coverage) + base.mid(2);
}
