#include "engine/mif/cell_colour.h"

#include <gtest/gtest.h>

namespace globetile {
namespace {

struct ColourCase {
  std::int16_t value;
  std::int32_t colour;
};

TEST(CellColour, StepEdgesOfBothCycles) {
  const ColourCase cases[] = {
      // Above sea level: light yellow, yellow, orange, red-orange, brown.
      {1, 16777072},
      {199, 16777072},
      {200, 16777024},
      {399, 16777024},
      {400, 16760640},
      {599, 16760640},
      {600, 16728064},
      {799, 16728064},
      {800, 10506240},
      {999, 10506240},
      {1000, 16777072},
      {1234, 16777024},
      {8848, 10506240},
      {32767, 16728064},
      // At or below sea level: light cyan, cyan, dark cyan, blue, navy. Zero is
      // with them.
      {0, 10551295},
      {-1, 10551295},
      {-199, 10551295},
      {-200, 65535},
      {-250, 65535},
      {-400, 53456},
      {-600, 208},
      {-800, 128},
      {-999, 128},
      {-1000, 10551295},
      // The missing value and the most negative value are coloured without
      // overflow.
      {-32767, 208},
      {-32768, 208},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellColour(c.value), c.colour) << "value " << c.value;
  }
}

}  // namespace
}  // namespace globetile
