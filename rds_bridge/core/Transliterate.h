#pragma once
// The reduction of feed text to plain ASCII before it is compared and sent as RadioText and PS.
// Each character is first taken as its Windows-1252 byte (so typographic quotes, dashes, the
// ellipsis and the euro sign are that code page's bytes and are then dropped with the rest of
// 127..179, instead of arriving as control bytes); a character the code page lacks is dropped.
// Latin-1 letters become their base letter; a vowel with a grave or acute accent is followed by
// an apostrophe (è -> e'), as Italian writes it without accents.
#include <QString>

QString Transliterate(const QString& text);
