// The colour of every 16-bit value against gdaldem color-relief, run as a
// program over a raster that holds each value once: a table kept for gdaldem
// must draw the same map here, down to the last channel.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/colour/colour_table.h"
#include "engine/colour/value_colours.h"
#include "engine/tile/tile_grid.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kValueCount = 65536;
constexpr int kLowest = -32768;

// Every value from the lowest up, as a raster in GDAL's EHdr format, without
// a nodata value: gdaldem looks each one up in the table.
void WriteEveryValue(const fs::path& folder) {
  std::string bytes;
  for (int value = kLowest; value < kLowest + kValueCount; ++value) {
    const auto word = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  WriteBytes(folder / "values.bil", bytes);
  WriteBytes(folder / "values.hdr",
             "BYTEORDER I\nLAYOUT BIL\nNROWS 256\nNCOLS 256\nNBANDS 1\nNBITS 16\n"
             "PIXELTYPE SIGNEDINT\n");
}

struct Table {
  const char* name;
  std::string text;  // no nv line: without a nodata value gdaldem reads nv as 0
};

void PrintTo(const Table& table, std::ostream* out) { *out << table.name; }

class GdaldemAgreement : public ::testing::TestWithParam<Table> {};

TEST_P(GdaldemAgreement, EveryValueTakesGdaldemsColour) {
  if (!IsOnPath("gdaldem")) GTEST_SKIP() << "gdaldem (gdal-bin) is not installed";
  const Table& table = GetParam();
  const ColourTableReading reading = ParseColourTable(table.text, "table.txt");
  ASSERT_TRUE(reading.table) << reading.problem;
  const ValueColours colours = ValueColours::OfTable(*reading.table);

  TemporaryFolder folder;
  WriteEveryValue(folder.Path());
  WriteBytes(folder.Path() / "table.txt", table.text);
  // ENVI: the bands raw one after the other, red, green, blue, alpha.
  const ProgramRun gdaldem = RunProgram(
      "gdaldem",
      {"color-relief", "-q", "-alpha", "-of", "ENVI", "values.bil", "table.txt", "colours.raw"},
      folder.Path());
  ASSERT_EQ(gdaldem.exitStatus, 0) << gdaldem.standardError;
  const std::string bands = FileBytes(folder.Path() / "colours.raw");
  ASSERT_EQ(bands.size(), 4u * kValueCount);

  int differences = 0;
  for (int index = 0; index < kValueCount; ++index) {
    const auto value = static_cast<std::int16_t>(kLowest + index);
    if (value == kMissingValue) continue;  // here the missing colour, never the table's
    const auto channel = [&](int band) {
      return static_cast<std::uint8_t>(bands[static_cast<std::size_t>(band * kValueCount + index)]);
    };
    const Rgba expected{channel(0), channel(1), channel(2), channel(3)};
    const Rgba actual = colours.ColourOf(value);
    if (actual == expected || ++differences > 5) continue;
    ADD_FAILURE() << "at " << value << ": " << int{actual.red} << "," << int{actual.green} << ","
                  << int{actual.blue} << "," << int{actual.alpha} << ", gdaldem "
                  << int{expected.red} << "," << int{expected.green} << "," << int{expected.blue}
                  << "," << int{expected.alpha};
  }
  EXPECT_EQ(differences, 0);
}

std::string Shipped(const char* name) {
  return FileBytes(fs::path(GLOBETILE_PALETTE_DIR) / (std::string(name) + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GdaldemAgreement,
    ::testing::Values(
        Table{"hypsometric", Shipped("hypsometric")}, Table{"grey", Shipped("grey")},
        // Every separator, names, alpha, out of order, a step of a thousandth.
        Table{"mixed",
              "# c\n500,200,100,50,128\n0 0 0 0\n1000\twhite\n10 red\n10.001 GREEN\r\n"
              "-20000:indigo:77\n30000 brown\n"},
        Table{"fractions", "-0.5 red\n0.25 blue\n0.75 green 10\n99.999 white\n1e2 black\n"},
        Table{"single", "12 orange\n"}, Table{"beyond", "-40000 red\n40000 blue\n"},
        // Repeated elevations: gdaldem moves them apart by units in the last
        // place, balanced between their neighbours, except at 0 and at the end.
        Table{"repeated", "0 red\n0 blue\n1000 white\n1000 black\n2000 green\n"},
        Table{"repeated_first", "100 red\n100 blue\n100 green\n200 white\n"},
        Table{"repeated_last", "0 red\n-100 white\n-100 black\n-100 green\n"},
        Table{"repeated_runs", "0 red\n100 white\n100 black\n100 green\n150 blue\n150 red\n"},
        Table{"repeated_negative",
              "-3000 blue\n-1 cyan\n-1 green 128\n-1 yellow\n-1 red\n7 black\n"},
        Table{"negative_zero", "-100 white\n-0 red\n0 blue\n100 black\n"},
        Table{"negative_zero_first", "-0 red\n0 blue\n100 black\n"},
        // Written as other tools write them: a byte order mark, old Mac line
        // ends, a sign, channels with a decimal point. gdaldem reads the
        // elevation after the mark as 0 whatever it is, so here it is 0.
        Table{"bom_cr_sign_point",
              "\xEF\xBB\xBF"
              "0 0 0 255.0\r-100 9 9 9\r+100 255.0 +0 0\r+2e3 0 255 0 255.00\r"}),
    [](const ::testing::TestParamInfo<Table>& table) { return std::string(table.param.name); });

}  // namespace
}  // namespace globetile::testing
