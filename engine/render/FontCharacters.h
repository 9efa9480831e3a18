#pragma once
// The characters a font's atlas holds, as ranges of code points (first, last):
// printable ASCII, Latin-1 and a few punctuation marks; anything else is not
// drawn. The web build cuts its fonts down to exactly these
// (tools/web/subset_fonts.py reads this list), so keep one pair a brace.
#include <utility>

namespace engine {

inline constexpr std::pair<int, int> kFontCharacters[] = {
    {0x0020, 0x007E}, {0x00A0, 0x00FF}, {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201D},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD},
};

}  // namespace engine
