/*
 * Runs file names through ParseTileFileName and checks both the verdict and what is left in the
 * settings. Two tables go through a shared helper that starts each row from fresh settings holding
 * earlier values, so that a rejected name shows which fields it had already overwritten. The
 * remaining tests look at the sign of zero, at unrelated settings and at SquareNameOf, which turns
 * parsed settings back into a regular name.
 */
#include "selection/tile_name_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string_view>

namespace globetile {
namespace {

// What a name leaves in the settings, starting from these earlier values.
constexpr double kEarlierLongitude = 33;
// No row reads 33 or 44 from its name, so finding them after the call means the field was not
// written.
constexpr double kEarlierLatitude = 44;
const char* const kEarlierKind = "MIN";

struct NameCase {
  const char* name;
  bool accepted;
  double longitude;
  double latitude;
  // For an accepted name, its last three characters in capitals: hence ".SW" with the dot, but
  // "AVG" without.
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

void ExpectNameCases(std::span<const NameCase> cases) {
  for (const auto& c : cases) {
    ConversionSettings settings = EarlierSettings();
    EXPECT_EQ(ParseTileFileName(c.name, settings), c.accepted) << '"' << c.name << '"';
    // The name is stored even when it is rejected: "" must replace "earlier.avg".
    EXPECT_EQ(settings.tileFileName, c.name);
    EXPECT_EQ(settings.tileLongitude, c.longitude) << '"' << c.name << '"';
    EXPECT_EQ(settings.tileLatitude, c.latitude) << '"' << c.name << '"';
    EXPECT_EQ(settings.dataKind, c.kind) << '"' << c.name << '"';
  }
}

// Fields sit at fixed places: a letter, three characters of longitude, a letter, two of latitude.
// Numbers are read leniently, so 12X gives 12 and ABC gives 0. Halves round up: 1.5 gives 2 and
// 2.5 gives 3, where rounding to even would give 2 for both.
TEST(ParseTileFileName, NameTable) {
  const double lon = kEarlierLongitude;
  const double lat = kEarlierLatitude;
  const char* kind = kEarlierKind;
  // The rejected rows pin the order of writing: E181N10 is out of range and leaves 33, E100N91 has
  // already written 100, and E100N10.TXT has written both coordinates but not the kind.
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
  ExpectNameCases(cases);
}

// Field positions and the kind count UTF-8 characters, an invalid byte as one.
// Byte by byte, E1é2N45.AVG would be rejected and Eé1N45.AVG accepted; a
// decoder that took invalid bytes into a character would misread most of the
// names with invalid bytes.
TEST(ParseTileFileName, NamesCountCharactersNotBytes) {
  const double lon = kEarlierLongitude;
  const double lat = kEarlierLatitude;
  const char* kind = kEarlierKind;
  // The cut-short E2 82 counts as two characters, which pushes N one place too far, so that name
  // is rejected after longitude 1 is written. Literals are split where a digit follows a \x
  // escape, which would otherwise swallow it.
  const NameCase cases[] = {
      {"éE120N45.AVG", false, lon, lat, kind},
      {"E1é2N45.AVG", true, 1, 45, "AVG"},
      {"E€12N45.AVG", true, 0, 45, "AVG"},
      {"E1😀2N45.MIN", true, 1, 45, "MIN"},
      {"Eé1N45.AVG", false, 0, lat, kind},
      {"E120éN45.AVG", false, 120, lat, kind},
      {"E120N4é.AVG", true, 120, 4, "AVG"},
      {"E120N😀5.MAX", true, 120, 0, "MAX"},
      {"E120N45é.SW", true, 120, 45, ".SW"},
      {"E120N45.AVé", false, 120, 45, kind},
      {"E120N45.éSW", false, 120, 45, kind},
      {"E12é", false, 12, lat, kind},
      // A lone continuation byte, a sequence cut short, an overlong form, a
      // surrogate, a sequence cut short at the end.
      {"E1\xA9"
       "2N45.AVG",
       true, 1, 45, "AVG"},
      {"E1\xE2\x82"
       "2N45.AVG",
       false, 1, lat, kind},
      {"E\xE0\x80\xAFN45.AVG", true, 0, 45, "AVG"},
      {"E\xED\xA0\x80N45.SW", true, 0, 45, ".SW"},
      {"E120N4\xC3.AVG", true, 120, 4, "AVG"},
      {"E120N45.AV\xC3", false, 120, 45, kind},
  };
  ExpectNameCases(cases);
}

// The tables cannot catch a negative zero, since -0.0 == 0.0 holds; only the sign bit tells them
// apart.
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

struct SquareNameCase {
  const char* name;
  const char* square;
};

// E006N045 gives N04 because only two characters of latitude are read and the 5 is passed over. A
// leading blank makes " 12" read as 0, and zero degrees is named E and N even when the file says W
// and S.
TEST(SquareNameOf, WhatALenientNameWasReadAs) {
  const SquareNameCase cases[] = {
      {"E 12N45.AVG", "E000N45"}, {"E006N045.AVG", "E006N04"}, {"EabcNxx.AVG", "E000N00"},
      {"W000S00.MAX", "E000N00"}, {"E1.5N45.AVG", "E002N45"},  {"e120n4.sw", "E120N04"},
      {"E180N90.avg", "E180N90"}, {"W180S90.SW", "W180S90"},   {"E012N45AVG", "E012N45"},
  };
  for (const auto& c : cases) {
    ConversionSettings settings;
    ASSERT_TRUE(ParseTileFileName(c.name, settings)) << '"' << c.name << '"';
    EXPECT_EQ(SquareNameOf(settings), c.square) << '"' << c.name << '"';
  }
}

}  // namespace
}  // namespace globetile
