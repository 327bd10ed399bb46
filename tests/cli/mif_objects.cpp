/*
 * Reads a .mif and its .mid back into rectangles for the tests to compare. The .mif gives corners
 * and fills in file order, then the .mid's lines are matched to them by position.
 */
#include "mif_objects.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace globetile::testing {

namespace {

std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // Drops the carriage return, so lines ending in CRLF and LF read alike.
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<MifRectangle> ReadRectangles(const std::filesystem::path& mifPath) {
  std::filesystem::path midPath = mifPath;
  midPath.replace_extension(".mid");
  const std::vector<std::string> values = FileLines(midPath);
  std::vector<MifRectangle> rectangles;
  for (const std::string& line : FileLines(mifPath)) {
    if (line.starts_with("RECT ")) {
      MifRectangle& rectangle = rectangles.emplace_back();
      rectangle.corners = line.substr(5);
      std::istringstream(rectangle.corners) >> rectangle.west >> rectangle.north >>
          rectangle.east >> rectangle.south;
    } else if (line.starts_with("   BRUSH(2,") && !rectangles.empty()) {
      // The prefix is 11 characters long, so the colour starts there; stoi stops at the closing
      // bracket.
      rectangles.back().fill = std::stoi(line.substr(11));
    }
  }
  EXPECT_EQ(rectangles.size(), values.size()) << mifPath;
  // Stops at the shorter list, so files that disagree fail the check above without reading past
  // either end.
  for (std::size_t index = 0; index < rectangles.size() && index < values.size(); ++index) {
    rectangles[index].value = static_cast<std::int16_t>(std::stoi(values[index]));
  }
  return rectangles;
}

std::string MifHeader(const std::filesystem::path& mifPath) {
  std::ifstream file(mifPath, std::ios::binary);
  std::string header;
  for (std::string line; std::getline(file, line);) {
    header += line + "\n";
    if (line.starts_with("Data")) break;
  }
  return header;
}

}  // namespace globetile::testing
