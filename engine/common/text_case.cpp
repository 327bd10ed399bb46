#include "common/text_case.h"

#include <algorithm>
#include <vector>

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

// The bytes of the character `text` (not empty) begins with.
std::size_t FirstCharacterBytes(std::string_view text) {
  const SequenceShape shape = ShapeOf(static_cast<unsigned char>(text[0]));
  if (text.size() < shape.length) return 1;
  if (shape.length > 1 && !IsWithin(text[1], shape.secondLow, shape.secondHigh)) return 1;
  for (std::size_t i = 2; i < shape.length; ++i) {
    if (!IsWithin(text[i], 0x80, 0xBF)) return 1;
  }
  return shape.length;
}

// Where each character begins, in bytes, and last the text's size.
std::vector<std::size_t> CharacterBoundaries(std::string_view text) {
  std::vector<std::size_t> boundaries{0};
  while (boundaries.back() < text.size()) {
    boundaries.push_back(boundaries.back() + FirstCharacterBytes(text.substr(boundaries.back())));
  }
  return boundaries;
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
  const std::vector<std::size_t> boundaries = CharacterBoundaries(text);
  const std::size_t characters = boundaries.size() - 1;
  const std::size_t begin = boundaries[std::min(first - 1, characters)];
  const std::size_t end = boundaries[std::min(last, characters)];
  return text.substr(begin, end - begin);
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
  const std::vector<std::size_t> boundaries = CharacterBoundaries(text);
  const std::size_t characters = boundaries.size() - 1;
  return text.substr(boundaries[characters - std::min(count, characters)]);
}

}  // namespace globetile
