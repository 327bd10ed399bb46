#include "engine/mif/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "engine/tile/grid_geometry.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"

namespace globetile {
namespace {

struct DoubleCase {
  double number;
  const char* text;
};

TEST(NumberText, Doubles) {
  const DoubleCase cases[] = {
      // Worked examples of the output format.
      {120.00833333333334, " 120.008333333333"},
      {45.99166666666667, " 45.9916666666667"},
      {-74.99166666666666, "-74.9916666666667"},
      // Whole doubles carry no decimal point.
      {46.0, " 46"},
      {120.0, " 120"},
      {-75.0, "-75"},
      {-180.0, "-180"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {1e15, " 1000000000000000"},
      // Below 1: a zero before the point and never an exponent.
      {1.0 / 120, " 0.00833333333333333"},
      {-1.0 / 120, "-0.00833333333333333"},
      {0.5, " 0.5"},
      {1.1102230246251565e-16, " 0.000000000000000111022302462516"},
      {0.05, " 0.05"},
      // Trailing zeros are dropped, and a fraction that rounds away leaves a
      // whole number.
      {10.25, " 10.25"},
      {std::nextafter(120.0, 121.0), " 120"},
      {std::nextafter(1.0, 0.0), " 1"},
      {0.99999999999999, " 0.99999999999999"},
      // Rounding to 15 significant digits, as C's "%.15g" rounds.
      {2.0 / 3, " 0.666666666666667"},
      {123456.7890123456789, " 123456.789012346"},
      {12345678901234.56, " 12345678901234.6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.number), c.text) << "number " << c.number;
  }
}

// Whether NumberText stands for the decimal that "%.15g" writes: read back,
// two decimals of at most 15 significant digits are the same double only if
// they are the same decimal.
::testing::AssertionResult RoundsAsPrintfDoes(double number) {
  std::array<char, 64> printed{};
  std::snprintf(printed.data(), printed.size(), "%.15g", number);
  const std::string text = NumberText(number);
  if (std::strtod(text.c_str(), nullptr) == std::strtod(printed.data(), nullptr)) {
    return ::testing::AssertionSuccess();
  }
  std::array<char, 64> exact{};
  std::snprintf(exact.data(), exact.size(), "%.17g", number);
  return ::testing::AssertionFailure()
         << exact.data() << " became \"" << text << "\", not " << printed.data();
}

// On every line of every tile, on doubles of every size, and on those
// nearest to half a unit of the 15th digit, where rounding is hardest.
TEST(NumberText, RoundsEveryDoubleAsPrintfDoes) {
  for (LatitudeBand band = 1; band <= 5; ++band) {
    for (const TileKind kind : {TileKind::kAverage, TileKind::kDiscrete}) {
      for (int degree = -180; degree < 180; ++degree) {
        const GridDescription grid =
            DeriveTileGrid({degree, std::clamp(degree, -90, 89)}, band, kind);
        const GridLines lines = grid.HoldsNodes() ? NodePositions(grid) : CellEdges(grid);
        for (const std::vector<double>* axis : {&lines.longitudes, &lines.latitudes}) {
          for (const double line : *axis) ASSERT_TRUE(RoundsAsPrintfDoes(line));
        }
      }
    }
  }
  // Below 2^49, so that whole doubles too have at most 15 digits: beyond,
  // they are written whole.
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> binaryExponent(-60, 48);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  for (int i = 0; i < 200'000; ++i) {
    const double number = std::ldexp(mantissa(random), binaryExponent(random));
    ASSERT_TRUE(RoundsAsPrintfDoes(i % 2 == 0 ? number : -number));
  }
  std::uniform_int_distribution<std::uint64_t> fifteenDigits(100'000'000'000'000,
                                                             999'999'999'999'999);
  std::uniform_int_distribution<int> decimalExponent(-18, 14);
  for (int i = 0; i < 50'000; ++i) {
    const std::string half =
        std::to_string(fifteenDigits(random)) + "5e" + std::to_string(decimalExponent(random) - 15);
    double number = std::strtod(half.c_str(), nullptr);
    for (int step = 0; step < 3; ++step) number = std::nextafter(number, 0.0);
    for (int step = 0; step < 7; ++step, number = std::nextafter(number, INFINITY)) {
      ASSERT_TRUE(RoundsAsPrintfDoes(number));
    }
  }
}

TEST(NumberText, Integers) {
  EXPECT_EQ(NumberText(std::int16_t{1234}), " 1234");
  EXPECT_EQ(NumberText(std::int16_t{-250}), "-250");
  EXPECT_EQ(NumberText(std::int16_t{0}), " 0");
  EXPECT_EQ(NumberText(std::int16_t{-32768}), "-32768");
  EXPECT_EQ(NumberText(std::int32_t{16777072}), " 16777072");
  EXPECT_EQ(NumberText(14400), " 14400");
  EXPECT_EQ(NumberText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, AppendsToWhatIsThere) {
  std::string line = "RECT";
  AppendNumberText(line, 10.15);
  AppendNumberText(line, std::int64_t{-3});
  EXPECT_EQ(line, "RECT 10.15-3");
}

// A line's coordinates to nine decimals, leading zeros of the fraction kept,
// and a value that rounds to zero unsigned.
TEST(CoordinateText, RoundsToNineDecimals) {
  const std::pair<double, const char*> cases[] = {
      {6.004166666666667, " 6.004166667"},
      {-45.5, "-45.5"},
      {7.0, " 7"},
      {46.005, " 46.005"},
      {-1e-10, " 0"},
      {179.9999999999, " 180"},
      {-0.0000305, "-0.0000305"},
      {0.123456789, " 0.123456789"},
  };
  for (const auto& [degrees, text] : cases) {
    std::string out;
    AppendCoordinateText(out, degrees);
    EXPECT_EQ(out, text) << degrees;
  }
}

}  // namespace
}  // namespace globetile
