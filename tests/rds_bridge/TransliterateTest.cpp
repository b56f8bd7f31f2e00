#include <gtest/gtest.h>

#include "rds_bridge/Transliterate.h"

TEST(Transliterate, ReducesFeedTextToAscii) {
  struct Case {
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {"Perch\xC3\xA9", "Perche'"},
      {"Cos\xC3\xAC", "Cosi'"},
      {"Se\xC3\xB1or", "Senor"},
      {"Stra\xC3\x9F"
       "e",
       "Strae"},
      {"\xC3\x80 \xC3\x81 \xC3\x88 \xC3\x89 \xC3\x8C \xC3\x8D \xC3\x92 \xC3\x93 \xC3\x99 \xC3\x9A",
       "A' A' E' E' I' I' O' O' U' U'"},
      {"\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x86\xC3\x87\xC3\x8A\xC3\x8B\xC3\x8E\xC3\x8F", "AAAAACEEII"},
      {"\xC3\x90\xC3\x91\xC3\x94\xC3\x95\xC3\x96\xC3\x97\xC3\x98\xC3\x9B\xC3\x9C\xC3\x9D\xC3\x9E",
       "DNOOOxOUUY"},
      {"\xC3\xA2\xC3\xB0\xC3\xB7\xC3\xB8\xC3\xBD\xC3\xBE\xC3\xBF\xC3\xBC", "ad%0ypyu"},
      {"\xC2\xB4"
       "a`b",
       "'a'b"},
      {"\xC2\xA9\xC2\xAE\xC2\xB5\xC2\xBF\x7F", ""},
      // Typographic characters of the code page are dropped, never sent as control bytes.
      {"Don\xE2\x80\x99t \xE2\x80\x9CStop\xE2\x80\x9D \xE2\x80\x93 Live\xE2\x80\xA6 \xE2\x82\xAC"
       "5",
       "Dont Stop  Live 5"},
      // Characters the code page lacks are dropped, not taken by their low byte.
      {"\xC5\x9F"
       "a\xC4\x8D\xF0\x9F\x8E\xB5"
       "b\xE2\x86\x92",
       "ab"},
      {"tab\tkept", "tab\tkept"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Transliterate(QString::fromUtf8(c.utf8)), QString::fromLatin1(c.ascii)) << c.utf8;
}
