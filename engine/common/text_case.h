#pragma once

#include <string>
#include <string_view>

namespace globetile {

// Tile names are compared letter by letter in ASCII, whatever the locale.
std::string UpperCaseAscii(std::string_view text);

// The last `count` characters, or the whole text when it is shorter.
std::string_view LastCharacters(std::string_view text, std::size_t count);

}  // namespace globetile
