#pragma once
// The PI code's first two hex digits as the flags page sets them: the country's digit from the
// country list and the coverage area from the coverage list. Both work on whatever text the PI
// editor holds (four hex digits in normal use).
#include <QString>

// The PI text with its first character replaced by the country's digit (one upper-case hex
// digit); an empty PI becomes that single digit.
QString PiWithCountryDigit(const QString& pi, int countryDigit);
// The PI text with its second character replaced by the coverage index 0..15 (one upper-case hex
// digit); an empty PI first becomes the country's digit.
QString PiWithCoverage(const QString& pi, int countryDigit, int coverage);
