/*
 * Checks how two kinds of names are read: names of GLOBE 1.0 grid files, and names of one-degree
 * squares such as E006N45. The file-name tests pass a bare name to the reader and compare the
 * extents it derives, or the reason it gives for not knowing the name. The square tests parse text
 * into a corner and write it back, so parser and writer are held to the same spelling. The tests
 * work on strings alone and need no files on disk.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/square.h"

namespace globetile {
namespace {

struct KnownNameCase {
  const char* fileName;
  // Upper case whatever the spelling of the file name: "a10g" must give 'A'.
  char letter;
  bool compressed;
  int westLongitude;
  // The southern edge; the northern one follows from the rows, 120 to a degree: 50 + 4800 / 120 =
  // 90 for "a10g".
  int southLatitude;
  int rowCount;
  // Size of the grid once inflated, at 10800 two-byte samples a row: 4800 * 10800 * 2 = 103680000.
  // A .gz name therefore expects the same number as the plain one.
  std::uint64_t byteSize;
};

// GoogleTest finds this by argument-dependent lookup and shows the file name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const KnownNameCase& c, std::ostream* out) { *out << c.fileName; }

class KnownGlobe10Name : public ::testing::TestWithParam<KnownNameCase> {};

TEST_P(KnownGlobe10Name, GivesTheTilesExtents) {
  const KnownNameCase& c = GetParam();
  const Globe10NameReading reading = ReadGlobe10FileName(c.fileName);
  // Fatal, because the fields below are worth comparing only for a known name.
  ASSERT_EQ(reading.match, Globe10NameMatch::kKnown);
  EXPECT_EQ(reading.name.letter, c.letter);
  EXPECT_EQ(reading.name.compressed, c.compressed);
  EXPECT_EQ(reading.name.westLongitude, c.westLongitude);
  EXPECT_EQ(reading.name.southLatitude, c.southLatitude);
  EXPECT_EQ(reading.name.rowCount, c.rowCount);
  EXPECT_EQ(reading.name.ByteSize(), c.byteSize);
}

// The letters run west to east in rows of four, from the north: G is the third of the second row,
// so it starts at -180 + 2 * 90 = 0 degrees of longitude. The cases after "p10g" vary only case,
// the final g or b, and the .gz ending.
INSTANTIATE_TEST_SUITE_P(
    EveryLetterAndSpelling, KnownGlobe10Name,
    ::testing::Values(KnownNameCase{"a10g", 'A', false, -180, 50, 4800, 103680000},
                      KnownNameCase{"b10g", 'B', false, -90, 50, 4800, 103680000},
                      KnownNameCase{"c10g", 'C', false, 0, 50, 4800, 103680000},
                      KnownNameCase{"d10g", 'D', false, 90, 50, 4800, 103680000},
                      KnownNameCase{"e10g", 'E', false, -180, 0, 6000, 129600000},
                      KnownNameCase{"f10g", 'F', false, -90, 0, 6000, 129600000},
                      KnownNameCase{"g10g", 'G', false, 0, 0, 6000, 129600000},
                      KnownNameCase{"h10g", 'H', false, 90, 0, 6000, 129600000},
                      KnownNameCase{"i10g", 'I', false, -180, -50, 6000, 129600000},
                      KnownNameCase{"j10g", 'J', false, -90, -50, 6000, 129600000},
                      KnownNameCase{"k10g", 'K', false, 0, -50, 6000, 129600000},
                      KnownNameCase{"l10g", 'L', false, 90, -50, 6000, 129600000},
                      KnownNameCase{"m10g", 'M', false, -180, -90, 4800, 103680000},
                      KnownNameCase{"n10g", 'N', false, -90, -90, 4800, 103680000},
                      KnownNameCase{"o10g", 'O', false, 0, -90, 4800, 103680000},
                      KnownNameCase{"p10g", 'P', false, 90, -90, 4800, 103680000},
                      KnownNameCase{"G10B", 'G', false, 0, 0, 6000, 129600000},
                      KnownNameCase{"l10B", 'L', false, 90, -50, 6000, 129600000},
                      KnownNameCase{"a10g.gz", 'A', true, -180, 50, 4800, 103680000},
                      KnownNameCase{"P10G.GZ", 'P', true, 90, -90, 4800, 103680000},
                      KnownNameCase{"h10b.Gz", 'H', true, 90, 0, 6000, 129600000}));

TEST(Globe10FileName, TellsAnUnknownLetterOfTheFamilyFromOtherFiles) {
  // Well formed but for a letter past P, the last tile.
  for (const char* name : {"Q10G", "q10g", "z10b.gz", "Z10B.GZ"}) {
    EXPECT_EQ(ReadGlobe10FileName(name).match, Globe10NameMatch::kUnknownLetter) << name;
  }
  // Each is a near miss, such as a digit for the letter, a missing dot, a doubled ending or a
  // stray space.
  for (const char* name : {"E006N45.AVG", "a10g.tar", "a1g", "a100g", "a10gz", "a10g.gz.gz", "a10x",
                           "a10g.z", "110g", "a10g ", " a10g", "", ".gz"}) {
    EXPECT_EQ(ReadGlobe10FileName(name).match, Globe10NameMatch::kNotOfTheFamily) << name;
  }
}

struct SquareNameCase {
  const char* text;
  Square square;
  // Differs from `text` where that is in lower case or gives zero as W or S.
  const char* written;
};

TEST(SquareName, ReadsAnyCaseAndWritesUpperCase) {
  for (const SquareNameCase& c : {SquareNameCase{"E006N45", {6, 45}, "E006N45"},
                                  SquareNameCase{"e006n45", {6, 45}, "E006N45"},
                                  SquareNameCase{"w123s07", {-123, -7}, "W123S07"},
                                  SquareNameCase{"W180S90", {-180, -90}, "W180S90"},
                                  SquareNameCase{"E179N89", {179, 89}, "E179N89"},
                                  SquareNameCase{"W000S00", {0, 0}, "E000N00"},
                                  SquareNameCase{"W001S01", {-1, -1}, "W001S01"}}) {
    const std::optional<Square> square = ParseSquareName(c.text);
    ASSERT_TRUE(square.has_value()) << c.text;
    EXPECT_EQ(*square, c.square) << c.text;
    EXPECT_EQ(SquareName(*square), c.written) << c.text;
  }
}

TEST(SquareName, EverySquareOfTheEarthSurvivesARoundTrip) {
  // A square is named by its south-west corner, so the last ones start at 179 and 89 and end at
  // 180 and 90.
  for (int longitude = -180; longitude <= 179; ++longitude) {
    for (int latitude = -90; latitude <= 89; ++latitude) {
      const Square square{longitude, latitude};
      // Fatal, so that a broken rule reports one square and not up to 360 * 180 = 64800.
      ASSERT_EQ(ParseSquareName(SquareName(square)), square) << SquareName(square);
    }
  }
}

TEST(SquareName, RefusesMalformedNamesAndCornersOutsideTheEarth) {
  // "E-06N45" and "E+06N45" have the right length; they fail only if a sign is not taken for a
  // digit.
  for (const char* name :
       {"", "E06N45", "E0006N45", "E006N045", "E006N4", "X006N45", "E006X45", "N45E006", "E0a6N45",
        "E-06N45", "E+06N45", "E006N45 ", " E006N45", "E006N45.AVG"}) {
    EXPECT_FALSE(ParseSquareName(name).has_value()) << name;
  }
  // These have the right form, so only the range check can refuse them.
  for (const char* name : {"E180N00", "W181N00", "E999N00", "E000N90", "E000S91", "W180N99"}) {
    EXPECT_FALSE(ParseSquareName(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace globetile
