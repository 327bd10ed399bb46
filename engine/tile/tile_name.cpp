#include "engine/tile/tile_name.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

// A character of more than one byte is none of the pattern's letters.
char UpperCaseCharacter(std::string_view name, std::size_t position) {
  const std::string letter = UpperCaseAscii(Characters(name, position, position));
  return letter.size() == 1 ? letter[0] : '\0';
}

// Rounded half away from zero; +0 for a zero, whatever its sign.
double WholeDegrees(std::string_view field) { return std::round(LeadingNumber(field)) + 0.0; }

double Signed(double degrees, bool negative) { return (negative ? -degrees : degrees) + 0.0; }

// The value of digits too many for a double: a number of 1 or more is huge
// (infinity, which fails every range test), one below 1 is as good as zero.
double OutOfRangeMagnitude(std::string_view number) {
  const std::string_view whole = number.substr(0, number.find('.'));
  return whole.find_first_not_of('0') != std::string_view::npos
             ? std::numeric_limits<double>::infinity()
             : 0.0;
}

constexpr std::size_t kSquareNameLength = 7;

bool IsStrictKindSuffix(std::string_view suffix) { return KindOfSuffix(suffix).has_value(); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name that ends in no kind is given the discrete kind's letter.
char KindLetter(std::string_view nameEnd) {
  return FactsOf(KindOfNameEnd(nameEnd).value_or(TileKind::kDiscrete)).outputLetter;
}

}  // namespace

std::string OutputStem(const std::string& tileFileName) {
  std::string stem(Characters(tileFileName, 1, 7));
  stem += KindLetter(UpperCaseAscii(LastCharacters(tileFileName, 3)));
  return stem;
}

double LeadingNumber(std::string_view text) {
  std::size_t position = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++position;
  const std::size_t numberStart = position;
  bool pointSeen = false;
  bool digitSeen = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (c == '.' && !pointSeen) {
      pointSeen = true;
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
    } else {
      break;
    }
  }
  if (!digitSeen) return 0;
  double magnitude = 0;
  const std::string_view number = text.substr(numberStart, position - numberStart);
  const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                      std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) magnitude = OutOfRangeMagnitude(number);
  return negative ? -magnitude : magnitude;
}

TileName SquareTileName(Square square, TileKind kind) {
  return {square, kind, SquareName(square) + std::string(FactsOf(kind).suffix)};
}

TileGrid GridOf(const TileName& tile) {
  return DeriveTileGrid(SelectLatitudeBand(tile.square.latitude), tile.kind);
}

TileNameFields ReadTileNameFields(std::string_view name) {
  TileNameFields fields;
  const char longitudeLetter = UpperCaseCharacter(name, 1);
  if (longitudeLetter != 'E' && longitudeLetter != 'W') return fields;
  const double longitude = WholeDegrees(Characters(name, 2, 4));
  if (longitude < 0 || longitude > 180) return fields;
  fields.longitude = static_cast<int>(Signed(longitude, longitudeLetter == 'W'));

  const char latitudeLetter = UpperCaseCharacter(name, 5);
  if (latitudeLetter != 'N' && latitudeLetter != 'S') return fields;
  const double latitude = WholeDegrees(Characters(name, 6, 7));
  if (latitude < 0 || latitude > 90) return fields;
  fields.latitude = static_cast<int>(Signed(latitude, latitudeLetter == 'S'));

  fields.kind = KindOfNameEnd(UpperCaseAscii(LastCharacters(name, 3)));
  return fields;
}

std::optional<TileName> ReadTileName(std::string_view fileName) {
  const TileNameFields fields = ReadTileNameFields(fileName);
  if (!fields.kind) return std::nullopt;
  return TileName{{*fields.longitude, *fields.latitude}, *fields.kind, std::string(fileName)};
}

bool FollowsTilePatternStrictly(std::string_view fileName) {
  const std::string_view squareName = fileName.substr(0, kSquareNameLength);
  const std::optional<Square> square = ParseSquareName(squareName);
  // W000 and S00 are read as a square too, one whose own name has E000 or N00.
  return square && UpperCaseAscii(squareName) == SquareName(*square) &&
         IsStrictKindSuffix(fileName.substr(squareName.size()));
}

bool HasTileNameShape(std::string_view fileName) {
  std::size_t position = 0;
  // One character, or a run of them, of the wanted sort.
  const auto take = [&](bool (*isWanted)(char), bool run) {
    const std::size_t start = position;
    while (position < fileName.size() && isWanted(fileName[position]) &&
           (run || position == start)) {
      ++position;
    }
    return position > start;
  };
  return take(IsAsciiLetter, false) && take(IsDigit, true) && take(IsAsciiLetter, false) &&
         take(IsDigit, true) && IsStrictKindSuffix(fileName.substr(position));
}

}  // namespace globetile
