#pragma once
// Programme-type (PTY) names by code 0..31: the RDS table, and the RBDS table used when the
// init.ini option US_PTY is on. The tables only name the codes; the codes are the same.
#include <array>

inline constexpr int kPtyCount = 32;
extern const std::array<const char*, kPtyCount> RdsPtyNames;
extern const std::array<const char*, kPtyCount> RbdsPtyNames;
