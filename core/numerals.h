#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Hebrew and Greek numerals, both ways: the letters that write a number,
// and the number a written numeral stands for. Standard C++ and the Unicode
// library only: Number Properties and numerel-cli show the same forms.
namespace numerel {

// How a Hebrew numeral is marked: with geresh ׳ and gershayim ״, with the
// ASCII ' and " that are typed in their place, or without marks.
enum class NumeralMarks { Hebrew, Ascii, Plain };

// 1 to 999 in Hebrew letters, the hundreds from ת down (ת״ק 500, תתקצ״ט
// 999), 15 and 16 as ט״ו and ט״ז; gershayim before the last letter of two
// or more, a geresh after a single letter (א׳). Empty outside 1 to 999.
std::string hebrewNumeral(int64_t n, NumeralMarks marks = NumeralMarks::Hebrew);

// 1,000 to 9,999 as the Hebrew year is written: the thousands as one letter
// and a geresh, then the rest as a numeral (ה׳תשפ״ז 5787, ה׳ 5000). Empty
// outside 1,000 to 9,999.
std::string hebrewThousandsNumeral(int64_t n, NumeralMarks marks = NumeralMarks::Hebrew);

// 1 to 9,999 in Greek letters with ϛ 6, ϟ 90 and ϡ 900, the thousands as a
// unit letter after the lower numeral sign ͵, and the numeral sign ʹ after
// the last letter (χξϛʹ 666, ͵βκδʹ 2024). Empty outside 1 to 9,999.
std::string greekNumeral(int64_t n);

// The number a Hebrew or Greek numeral stands for, or nothing when the text
// is not one. Hebrew is read with ׳ ״ ' " or no marks, pointed or not, the
// thousands marked by a geresh after their letter or not (a letter below 100
// standing before larger ones counts in thousands: התשפ״ז 5787), hundreds
// with several ת (תת״ר 1000). Greek is read in either case, with or without
// its numeral signs, under the same rule for unmarked thousands. A single
// letter is its own value (א׳ 1, ͵α 1000). The letters of each order stand
// in descending order, one letter an order (ט״ו and ט״ז are the exception).
std::optional<int32_t> parseNumeral(std::string_view text);

}  // namespace numerel
