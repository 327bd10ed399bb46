#pragma once

#include <string>
#include <string_view>

namespace globetile {

// Tile names are compared letter by letter in ASCII, whatever the locale.
std::string UpperCaseAscii(std::string_view text);

// Tile names are UTF-8 and are cut in characters, so that a cut never splits
// one. Each byte that is not part of a valid UTF-8 sequence counts as one
// character: a lone continuation byte, the bytes of a sequence cut short, of
// an overlong form, of a surrogate or of a code point beyond U+10FFFF.

// Characters `first` to `last` (counted from 1, first <= last), as far as the
// text reaches.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t last);

// The last `count` characters, or the whole text when it is shorter.
std::string_view LastCharacters(std::string_view text, std::size_t count);

}  // namespace globetile
