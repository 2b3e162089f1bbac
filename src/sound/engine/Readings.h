#pragma once
// The text side of speech: what a Japanese text sounds like, before the
// dictionary has its say. Full-width letters and digits are folded to their
// plain forms, numbers are read as Japanese numbers (with the sound changes of
// the counters that follow them), upper-case abbreviations are spelt out, and
// our own table gives the bus phrases the dictionary reads wrong.
#include <QString>
#include <utility>
#include <vector>

namespace sound {

// Full-width ASCII (letters, digits, signs) and the ideographic space become
// plain ASCII; half-width katakana become full-width katakana.
QString foldWidth(const QString& text);

// The Japanese reading of a whole number in plain digits: "210" -> "ニヒャクジュウ",
// "0" -> "ゼロ". Digits beyond sixteen are read one by one.
QString integerReading(const QString& digits);

// Phrases whose reading we give ourselves, longest match first (text, reading in katakana).
const std::vector<std::pair<QString, QString>>& readingTable();

// Replaces in folded text the table's phrases, numbers (with a counter after
// them, e.g. "5分" -> "ゴフン") and upper-case abbreviations by katakana; the
// rest is left for the dictionary.
// own: the route's and the user's names (text folded, reading in katakana),
// longest first; they are tried before everything else.
QString pretranslate(const QString& folded, const std::vector<std::pair<QString, QString>>& own = {});

// Hiragana to katakana; other characters stay.
QString toKatakana(const QString& text);

} // namespace sound
