/*
 * Turns a square's corner into its seven-character name and back. Writing does not check the
 * range, while reading tests length, letters, digits and range and gives nothing if any of them
 * fails.
 */
#include "engine/tile/square.h"

#include <cstdlib>

#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

constexpr int kWestmostLongitude = -180;
constexpr int kEastmostLongitude = 179;
constexpr int kSouthmostLatitude = -90;
constexpr int kNorthmostLatitude = 89;

void AppendDegrees(std::string& text, int degrees, char positive, char negative,
                   std::size_t digits) {
  text += degrees < 0 ? negative : positive;
  const std::string number = std::to_string(std::abs(degrees));
  // Pads but never cuts: -7 with three digits becomes W007.
  if (number.size() < digits) text.append(digits - number.size(), '0');
  text += number;
}

// "E006" or "N45" (already in upper case): the hemisphere's letter, then
// exactly the given number of digits.
std::optional<int> ReadDegrees(std::string_view text, char positive, char negative) {
  if (text.empty() || (text[0] != positive && text[0] != negative)) return std::nullopt;
  int degrees = 0;
  for (const char digit : text.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    // Cannot overflow, as ParseSquareName passes at most three digits.
    degrees = degrees * 10 + (digit - '0');
  }
  // W000 gives 0 just as E000 does, so two names can read as one square.
  return text[0] == negative ? -degrees : degrees;
}

}  // namespace

std::string SquareName(Square square) {
  std::string name;
  AppendDegrees(name, square.longitude, 'E', 'W', 3);
  AppendDegrees(name, square.latitude, 'N', 'S', 2);
  return name;
}

std::optional<Square> ParseSquareName(std::string_view name) {
  // ReadDegrees does not count digits; this fixed length is what ensures three and two of them.
  if (name.size() != 7) return std::nullopt;
  const std::string upper = UpperCaseAscii(name);
  const std::string_view text = upper;
  const std::optional<int> longitude = ReadDegrees(text.substr(0, 4), 'E', 'W');
  const std::optional<int> latitude = ReadDegrees(text.substr(4), 'N', 'S');
  if (!longitude || !latitude) return std::nullopt;
  // The corner is the south-west one, so E180 and N90 are refused: a square there would reach past
  // 180 degrees or the pole.
  if (*longitude < kWestmostLongitude || *longitude > kEastmostLongitude ||
      *latitude < kSouthmostLatitude || *latitude > kNorthmostLatitude) {
    return std::nullopt;
  }
  return Square{*longitude, *latitude};
}

}  // namespace globetile
