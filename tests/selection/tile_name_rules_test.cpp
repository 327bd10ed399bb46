#include "tile_name_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace globetile {
namespace {

// What a name leaves in the settings, starting from these earlier values.
constexpr double kEarlierLongitude = 33;
constexpr double kEarlierLatitude = 44;
const char* const kEarlierKind = "MIN";

struct NameCase {
  const char* name;
  bool accepted;
  double longitude;
  double latitude;
  const char* kind;
};

ConversionSettings EarlierSettings() {
  ConversionSettings settings;
  settings.tileFileName = "earlier.avg";
  settings.tileLongitude = kEarlierLongitude;
  settings.tileLatitude = kEarlierLatitude;
  settings.dataKind = kEarlierKind;
  return settings;
}

TEST(ParseTileFileName, NameTable) {
  const double lon = kEarlierLongitude;
  const double lat = kEarlierLatitude;
  const char* kind = kEarlierKind;
  const NameCase cases[] = {
      {"E120N45.AVG", true, 120, 45, "AVG"},
      {"w075s12.min", true, -75, -12, "MIN"},
      {"W180S90.SW", true, -180, -90, ".SW"},
      {"E000N00.MAX", true, 0, 0, "MAX"},
      {"E012N45AVG", true, 12, 45, "AVG"},
      {"E120N45X.MAX", true, 120, 45, "MAX"},
      {"EABCNXY.AVG", true, 0, 0, "AVG"},
      {"E12XN45.MIN", true, 12, 45, "MIN"},
      {"E120N4.AVG", true, 120, 4, "AVG"},
      {"E1.5N45.AVG", true, 2, 45, "AVG"},
      {"e120n45.sw", true, 120, 45, ".SW"},
      {"E180N90.avg", true, 180, 90, "AVG"},
      {"W000S00.MAX", true, 0, 0, "MAX"},
      {"E2.5N45.AVG", true, 3, 45, "AVG"},
      {"X100N10.AVG", false, lon, lat, kind},
      {"E-10N45.AVG", false, lon, lat, kind},
      {"E181N10.AVG", false, lon, lat, kind},
      {"E100E10.AVG", false, 100, lat, kind},
      {"E100N91.AVG", false, 100, lat, kind},
      {"E100N10.TXT", false, 100, 10, kind},
      {"W100S10.TXT", false, -100, -10, kind},
      {"", false, lon, lat, kind},
      {"E", false, 0, lat, kind},
      {"E1", false, 1, lat, kind},
      {"e120", false, 120, lat, kind},
      {"W120S", false, -120, 0, kind},
      {"SW", false, lon, lat, kind},
  };
  for (const auto& c : cases) {
    ConversionSettings settings = EarlierSettings();
    EXPECT_EQ(ParseTileFileName(c.name, settings), c.accepted) << '"' << c.name << '"';
    EXPECT_EQ(settings.tileFileName, c.name);
    EXPECT_EQ(settings.tileLongitude, c.longitude) << '"' << c.name << '"';
    EXPECT_EQ(settings.tileLatitude, c.latitude) << '"' << c.name << '"';
    EXPECT_EQ(settings.dataKind, c.kind) << '"' << c.name << '"';
  }
}

TEST(ParseTileFileName, ZeroDegreesWestOrSouthIsAPositiveZero) {
  ConversionSettings settings;
  ASSERT_TRUE(ParseTileFileName("W000S00.AVG", settings));
  EXPECT_FALSE(std::signbit(settings.tileLongitude));
  EXPECT_FALSE(std::signbit(settings.tileLatitude));
}

TEST(ParseTileFileName, OtherSettingsAreLeftAlone) {
  ConversionSettings settings;
  settings.fuseEqualCells = 1;
  settings.aboveSeaLevelOnly = 1;
  settings.sourceDirectory = "/tiles";
  settings.destinationDirectory = "/out/";
  ASSERT_TRUE(ParseTileFileName("E010N10.AVG", settings));
  EXPECT_EQ(settings.fuseEqualCells, 1);
  EXPECT_EQ(settings.aboveSeaLevelOnly, 1);
  EXPECT_EQ(settings.sourceDirectory, "/tiles");
  EXPECT_EQ(settings.destinationDirectory, "/out/");
}

struct NumberCase {
  const char* text;
  double value;
};

TEST(LeadingNumber, ReadsOnlyTheNumberTheTextBeginsWith) {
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
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

}  // namespace
}  // namespace globetile
