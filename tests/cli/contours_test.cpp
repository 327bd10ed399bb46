// --contours as a user runs it: the attributes and pens of index contours,
// the header of a map with a line longer than MapInfo 3 reads, lines one
// pixel wide in the preview, and each usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generated_tile.h"
#include "png_picture.h"
#include "program_run.h"
#include "tile_fixture.h"
#include "usage_errors.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

ProgramRun Convert(const std::vector<std::string>& arguments, const fs::path& folder) {
  const ProgramRun run = RunProgram(kConvertTool, arguments, folder);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  return run;
}

// A ramp rising 4 m a cell eastwards: a straight line from north to south
// at every level it crosses.
std::int16_t Ramp(int, int column) { return static_cast<std::int16_t>(4 * column); }

struct WrittenLine {
  std::string pen;
  std::string attributes;
};

// Each PLINE's pen and its .mid line, in order.
std::vector<WrittenLine> WrittenLines(const fs::path& mif) {
  const std::string text = FileBytes(mif);
  std::vector<WrittenLine> lines;
  const std::regex pen(R"(    Pen \(([^)]*)\))");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), pen);
       match != std::sregex_iterator(); ++match) {
    lines.push_back({(*match)[1].str(), {}});
  }
  std::istringstream mid(FileBytes(fs::path(mif).replace_extension(".mid")));
  std::string attributes;
  for (WrittenLine& line : lines) {
    std::getline(mid, attributes);
    line.attributes = attributes.substr(0, attributes.size() - 1);  // less the CR
  }
  return lines;
}

TEST(Contours, IndexContoursSayItAndTakeTheWiderPen) {
  TemporaryFolder folder;
  WriteGeneratedTile(folder.Path(), "E006N45.AVG", Ramp);
  // Values 0 to 476: levels 50 to 450, index contours at 200 and 400.
  Convert({"-q", "--contours", "--interval", "50", "--index", "4", "-o", "out", "E006N45.AVG"},
          folder.Path());
  const std::vector<WrittenLine> lines =
      WrittenLines(folder.Path() / "out" / "E006N45a-contours.mif");
  ASSERT_EQ(lines.size(), 9U);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    const int level = 50 * static_cast<int>(at + 1);
    const bool index = level % 200 == 0;
    std::ostringstream attributes;
    attributes << ' ' << level << (index ? ", 1" : ", 0");
    EXPECT_EQ(lines[at].attributes, attributes.str());
    EXPECT_EQ(lines[at].pen, index ? "2,2,0" : "1,2,0");
  }
  // With --levels, every K-th from the first, in the palette's colours.
  WriteBytes(folder.Path() / "relief.txt", "0 255 0 0\n500 0 0 255\n");
  Convert({"-q", "--contours", "--levels", "100,150,300", "--index", "2", "--palette", "relief.txt",
           "-o", "listed", "E006N45.AVG"},
          folder.Path());
  const std::vector<WrittenLine> listed =
      WrittenLines(folder.Path() / "listed" / "E006N45a-contours.mif");
  ASSERT_EQ(listed.size(), 3U);
  EXPECT_EQ(listed[0].attributes, " 100, 1");
  EXPECT_EQ(listed[1].attributes, " 150, 0");
  EXPECT_EQ(listed[2].attributes, " 300, 1");
  EXPECT_EQ(listed[0].pen, "2,2," + std::to_string(204 * 65536 + 51));
  EXPECT_EQ(listed[1].pen, "1,2," + std::to_string(178 * 65536 + 76));
}

// A comb: teeth one cell wide hang from a spine along the north row, over
// three squares, above a valley along the south rows; the one line between
// them, from the west edge to the east edge, crosses both square edges.
std::int16_t Comb(int row, int column) {
  return static_cast<std::int16_t>(row == 0 || (column % 2 == 0 && row < 118) ? 10 : 0);
}

TEST(Contours, AMapWithALineOverMapInfo3sNodesSaysVersion450) {
  TemporaryFolder folder;
  std::vector<std::string> arguments{"-q", "--contours", "--levels", "5"};
  for (const char* tile : {"E006N45.AVG", "E007N45.AVG", "E008N45.AVG"}) {
    WriteGeneratedTile(folder.Path(), tile, Comb);
    arguments.push_back(tile);
  }
  std::vector<std::string> merged = arguments;
  merged.insert(merged.end(), {"--merge", "comb", "-o", "out"});
  arguments.insert(arguments.end(), {"-o", "out"});
  Convert(arguments, folder.Path());
  Convert(merged, folder.Path());
  const std::string square = FileBytes(folder.Path() / "out" / "E006N45a-contours.mif");
  EXPECT_TRUE(square.starts_with("Version 300\r\n"));
  const std::string comb = FileBytes(folder.Path() / "out" / "comba-contours.mif");
  EXPECT_TRUE(comb.starts_with("Version 450\r\n"));
  const std::regex pline(R"(Pline (\d+))");
  int longest = 0;
  for (auto match = std::sregex_iterator(comb.begin(), comb.end(), pline);
       match != std::sregex_iterator(); ++match) {
    longest = std::max(longest, std::stoi((*match)[1].str()));
  }
  EXPECT_GT(longest, 32767);
}

// The text of every vertex of a map's lines.
std::set<std::string> PointsOf(const std::string& mif) {
  std::set<std::string> points;
  const std::regex point(R"(\n +(-?[0-9.]+) +(-?[0-9.]+)\r)");
  for (auto match = std::sregex_iterator(mif.begin(), mif.end(), point);
       match != std::sregex_iterator(); ++match) {
    points.insert((*match)[1].str() + " " + (*match)[2].str());
  }
  return points;
}

// Hills across six tiles, continuous over their edges.
TileValues HillsOfTile(int west, int south) {
  return [west, south](int row, int column) {
    const int x = (west - 6) * 120 + column;
    const int y = (47 - south) * 120 + row;
    return static_cast<std::int16_t>(300 + 250 * std::sin(x / 23.0) * std::cos(y / 19.0) +
                                     (x * 7 + y * 13) % 11);
  };
}

// Average cells and discrete nodes alike: the nodes of neighbouring tiles
// repeat their shared edge, which lines cross from one to the other.
TEST(Contours, AMergedMapJoinsItsLinesAndDoesNotDependOnTheWorkers) {
  struct Kind {
    const char* extension;
    const char* merged;
    // The join only strings the squares' own points together: nodes need
    // no marching square between two tiles.
    bool squaresPoints;
  };
  for (const Kind& kind :
       {Kind{".AVG", "hillsa-contours.mif", false}, Kind{".SW", "hillsd-contours.mif", true}}) {
    SCOPED_TRACE(kind.extension);
    TemporaryFolder folder;
    std::vector<std::string> tiles;
    for (const int south : {45, 46}) {
      for (const int west : {6, 7, 8}) {
        const std::string tile =
            "E00" + std::to_string(west) + "N" + std::to_string(south) + kind.extension;
        WriteGeneratedTile(folder.Path(), tile, HillsOfTile(west, south));
        tiles.push_back(tile);
      }
    }
    const auto lines = [](const std::string& mif) {
      std::size_t count = 0;
      for (std::size_t at = mif.find("Pline "); at != std::string::npos;
           at = mif.find("Pline ", at + 1))
        ++count;
      return count;
    };
    std::vector<std::string> apart{"-q", "--contours", "--interval", "50", "-o", "apart"};
    apart.insert(apart.end(), tiles.begin(), tiles.end());
    Convert(apart, folder.Path());
    std::size_t linesApart = 0;
    std::set<std::string> pointsApart;
    for (const fs::path& pair : fs::directory_iterator(folder.Path() / "apart")) {
      if (pair.extension() != ".mif") continue;
      linesApart += lines(FileBytes(pair));
      const std::set<std::string> points = PointsOf(FileBytes(pair));
      pointsApart.insert(points.begin(), points.end());
    }
    ASSERT_GT(linesApart, 0U);
    std::string first;
    for (const char* workers : {"1", "4"}) {
      std::vector<std::string> arguments{"-q",    "--contours", "--interval", "50", "-j",
                                         workers, "--merge",    "hills",      "-o", workers};
      arguments.insert(arguments.end(), tiles.begin(), tiles.end());
      Convert(arguments, folder.Path());
      const std::string merged = FileBytes(folder.Path() / workers / kind.merged);
      if (first.empty()) {
        first = merged;
        // The lines over the tiles' edges are joined.
        EXPECT_LT(lines(first), linesApart);
        if (kind.squaresPoints) {
          ASSERT_FALSE(pointsApart.empty());
          EXPECT_EQ(PointsOf(first), pointsApart);
        }
      } else {
        EXPECT_EQ(merged, first);
      }
    }
  }
}

TEST(Contours, PreviewDrawsLinesOnePixelWide) {
  TemporaryFolder folder;
  WriteGeneratedTile(folder.Path(), "E006N45.AVG", Ramp);
  Convert({"-q", "--contours", "--levels", "200", "--preview", "-o", "out", "E006N45.AVG"},
          folder.Path());
  const Picture picture = Decode(folder.Path() / "out" / "E006N45a-contours.png");
  ASSERT_EQ(picture.height, 120U);
  for (int row = 0; row < 120; ++row) {
    int drawn = 0;
    for (int column = 0; column < 120; ++column) {
      const Rgba pixel = picture.At(row, column);
      if (pixel.alpha == 0) continue;
      ++drawn;
      // 200 m lies between cells 50 and 51, whose centres are pixels.
      EXPECT_EQ(column, 50) << row;
      EXPECT_EQ(pixel, (Rgba{0, 0, 0, 255}));
    }
    EXPECT_EQ(drawn, 1) << row;
  }
}

TEST(ContoursUsage, IndexAndFuseAreUsageErrorsThatSayWhy) {
  ExpectUsageErrors(
      kConvertTool,
      {
          {{"--index", "5"}, "--index picks index contours: give --contours too"},
          {{"--contours", "--index", "0"}, "--index wants a whole number of levels above 0, not 0"},
          {{"--contours", "--index=x"}, "--index wants a whole number of levels above 0, not x"},
          {{"--contours", "--fuse"}, "--contours draws no cells but contour lines"},
          {{"--contours", "--levels", "5,1"}, "1 follows 5"},
      });
}

}  // namespace
}  // namespace globetile::testing
