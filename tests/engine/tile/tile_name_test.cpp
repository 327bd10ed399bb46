/*
 * Checks three ways of looking at a tile's file name, from strict to loose: the full pattern with
 * its coordinate ranges, the mere shape of letters, digits and kind, and the number a piece of
 * text begins with. The strict test also ties its answer to the reader, so the two can't drift
 * apart on names both should take.
 */
#include "engine/tile/tile_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tile/tile_characters.h"

namespace globetile {
namespace {

// Shared by two tests; the flag is the answer expected from whichever function is under test, so
// in the shape test it does not mean strictness.
struct StrictCase {
  const char* name;
  bool strict;
};

// Strict names are the lenient rules' own: each is accepted and read as the
// square its first seven characters name.
TEST(FollowsTilePatternStrictly, OneLetterThreeDigitsOneLetterTwoDigitsAndTheKind) {
  // The ranges differ by hemisphere, as a name gives the square's south-west corner: E runs from
  // 000 to 179 but W from 001 to 180, N from 00 to 89 but S from 01 to 90. Zero is thus written
  // with E or N, and W000 and S00 are refused.
  const StrictCase cases[] = {
      {"E006N45.SW", true},    {"e006n45.sw", true},    {"E006N45.sW", true},
      {"E120N45.AVG", true},   {"w075s12.min", true},   {"E012N45.Max", true},
      {"E000N00.AVG", true},   {"E179N89.AVG", true},   {"W001S01.MIN", true},
      {"W180S90.MAX", true},   {"W180N89.SW", true},    {"E179S90.SW", true},
      {"E 12N45.AVG", false},  {"E006N045.AVG", false}, {"EabcNxx.AVG", false},
      {"E180N45.AVG", false},  {"W000N45.AVG", false},  {"E006S00.AVG", false},
      {"E006N90.AVG", false},  {"W181N45.AVG", false},  {"E006S91.AVG", false},
      {"W000S00.MAX", false},  {"E180N90.AVG", false},  {"E06N45.AVG", false},
      {"E0060N45.AVG", false}, {"E006N4.AVG", false},   {"E1.5N45.AVG", false},
      {"E+06N45.AVG", false},  {"E-06N45.AVG", false},  {"N006E45.AVG", false},
      {"E006N45AVG", false},   {"E006N45SW", false},    {"E006N45..SW", false},
      {"E006N45.AV", false},   {"E006N45.AVGX", false}, {"E006N45.SWX", false},
      {"E006N45X.MAX", false}, {"E006N45.TXT", false},  {"E006N45.AVG ", false},
      {"E006N4é.AVG", false},  {"E006N45", false},      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FollowsTilePatternStrictly(c.name), c.strict) << '"' << c.name << '"';
    // A refused name makes no claim about the reader, which may be more lenient.
    if (!c.strict) continue;
    const std::optional<TileName> tile = ReadTileName(c.name);
    ASSERT_TRUE(tile.has_value()) << '"' << c.name << '"';
    // Upper case on the expected side, since e006n45.sw must give back the square E006N45.
    EXPECT_EQ(SquareName(tile->square), UpperCaseAscii(std::string_view(c.name).substr(0, 7)))
        << '"' << c.name << '"';
  }
}

// What a folder scan names as a tile that the rules refuse: the shape alone.
TEST(HasTileNameShape, LettersAndDigitsInTurnThenTheKind) {
  // Digit runs may have any length from one up and no range applies, so E200N10.AVG and
  // E1234N456.SW pass here though the strict pattern refuses them.
  const StrictCase cases[] = {
      {"E200N10.AVG", true},      {"X006N45.MIN", true},   {"e1n2.sw", true},
      {"E006N95.Max", true},      {"E1234N456.SW", true},  {"E006N45.AVG", true},
      {"E006N45", false},         {"E006N45.TXT", false},  {"E006N45AVG", false},
      {"E006N45.AVG.bak", false}, {"1E006N45.AVG", false}, {"EN45.AVG", false},
      {"E006N.AVG", false},       {"E 12N45.AVG", false},  {"EabcNxx.AVG", false},
      {"E06.5N45.AVG", false},    {"É006N45.AVG", false},  {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasTileNameShape(c.name), c.strict) << '"' << c.name << '"';
  }
}

struct NumberCase {
  const char* text;
  double value;
};

TEST(LeadingNumber, ReadsOnlyTheNumberTheTextBeginsWith) {
  // Narrower than strtod: leading blanks, exponents and hexadecimal are not read, so 1e5 gives 1
  // and 0x1 gives 0. Text without a leading number also gives 0, which a caller can't tell from a
  // written zero.
  const NumberCase cases[] = {
      {"120", 120}, {"075", 75},    {"12X", 12}, {"4.", 4},  {"1.5", 1.5}, {".5", 0.5},
      {"-10", -10}, {"+7", 7},      {"ABC", 0},  {"", 0},    {"-", 0},     {"+.", 0},
      {".", 0},     {"1.2.3", 1.2}, {"1e5", 1},  {" 12", 0}, {"0x1", 0},   {"--1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// More digits than a double holds: the size is kept, so a huge number fails
// a range test instead of passing as zero.
TEST(LeadingNumber, NumberBeyondTheRangeOfADouble) {
  const std::string nines(400, '9');
  EXPECT_EQ(LeadingNumber(nines), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("-" + nines + "X"), -std::numeric_limits<double>::infinity());
  // Too small is the opposite case: 1e-401 lies below the smallest double and becomes 0.
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

}  // namespace
}  // namespace globetile
