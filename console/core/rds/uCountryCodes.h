#pragma once
// The country table of the RDS flags page: for each country or area its name and the hex digit
// that the RDS standard puts first in the PI code. Record 0 is the empty record ("no country").
// The ISO code and extended country code ride along; nothing reads them.
#include <array>

struct TCountryCode {
  const char* Name;
  const char* Iso;
  char PiDigit;  // '0'..'9', 'A'..'F'
  const char* Ecc;
};

inline constexpr int kCountryCount = 240;
extern const std::array<TCountryCode, kCountryCount> uCountryCodes;
