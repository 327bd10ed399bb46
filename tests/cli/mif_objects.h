#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace globetile::testing {

// One rectangle of a pair as a reader sees it: its corners as written, its
// fill colour and its value from the .mid.
struct MifRectangle {
  std::string corners;  // the text after "RECT "
  double west = 0;
  double north = 0;
  double east = 0;
  double south = 0;
  std::int32_t fill = 0;
  std::int16_t value = 0;

  friend bool operator==(const MifRectangle&, const MifRectangle&) = default;
};

// The rectangles of the pair whose .mif is at `mifPath`, the .mid beside it,
// in file order; a pair whose files disagree fails the calling test.
std::vector<MifRectangle> ReadRectangles(const std::filesystem::path& mifPath);

// The text of `mifPath` up to and including its "Data" line.
std::string MifHeader(const std::filesystem::path& mifPath);

}  // namespace globetile::testing
