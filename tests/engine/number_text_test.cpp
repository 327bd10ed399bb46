#include "engine/mif/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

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
      // Trailing zeros are dropped, and a fraction that rounds away leaves a whole number.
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

}  // namespace
}  // namespace globetile
