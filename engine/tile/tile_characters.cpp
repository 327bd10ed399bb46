#include "engine/tile/tile_characters.h"

#include <algorithm>

namespace globetile {

namespace {

// What a lead byte announces: the length of its sequence and the range of the
// byte after it. That range is narrower than 80..BF after E0, ED, F0 and F4,
// which keeps out overlong forms, surrogates and code points beyond U+10FFFF.
struct SequenceShape {
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

SequenceShape ShapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {1, 0, 0};  // ASCII, or a byte that begins no character
}

bool IsWithin(char c, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

// The bytes of the character `text` (not empty) begins with; ASCII, the
// common case, at once.
std::size_t FirstCharacterBytes(std::string_view text) {
  if (static_cast<unsigned char>(text[0]) < 0x80) return 1;
  const SequenceShape shape = ShapeOf(static_cast<unsigned char>(text[0]));
  if (text.size() < shape.length) return 1;
  if (shape.length > 1 && !IsWithin(text[1], shape.secondLow, shape.secondHigh)) return 1;
  for (std::size_t i = 2; i < shape.length; ++i) {
    if (!IsWithin(text[i], 0x80, 0xBF)) return 1;
  }
  return shape.length;
}

// Where the character after the first `count` ones begins, in bytes; the
// text's size when it holds fewer. A walk without allocation: tile names are
// cut many times for every file of a folder.
std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t count) {
  std::size_t offset = 0;
  for (; count > 0 && offset < text.size(); --count) {
    offset += FirstCharacterBytes(text.substr(offset));
  }
  return offset;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) {
    offset += FirstCharacterBytes(text.substr(offset));
  }
  return count;
}

}  // namespace

std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view Characters(std::string_view text, std::size_t first, std::size_t last) {
  const std::size_t begin = ByteOffsetOfCharacter(text, first - 1);
  const std::size_t end = begin + ByteOffsetOfCharacter(text.substr(begin), last - first + 1);
  return text.substr(begin, end - begin);
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
  const std::size_t characters = CharacterCount(text);
  return text.substr(ByteOffsetOfCharacter(text, characters - std::min(count, characters)));
}

}  // namespace globetile
