// Contour lines of a merged region against gdal_contour on the same grid,
// both read back with GDAL: per level, as many lines as GDAL draws on the
// whole grid (the merge joins them across square edges as one grid would)
// and the same length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/globe10/globe10_file_name.h"
#include "globe10_fixture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

// Hills over two scales, with noise, flattening to 50 m towards the edges
// of the region (columns 720 to 960 and rows 360 to 600 of the file), so
// that no line reaches them: gdal_contour carries lines on to the grid's
// outer edge, half a cell beyond the last centres. Values are 8k + 1, so
// that neither a value nor the mean of a saddle's four falls on a level,
// which the two programs count to different sides.
std::int16_t Hills(int row, int column) {
  const double across = std::min({column - 720, 959 - column, row - 360, 599 - row});
  const double weight = std::clamp((across - 4) / 30.0, 0.0, 1.0);
  const double hills = 700 + 420 * std::sin(column / 29.0) * std::cos(row / 17.0) +
                       160 * std::sin((column + 2 * row) / 7.0) + ((row * 31 + column * 17) % 23);
  const auto value = static_cast<int>(std::lround(50 + weight * (hills - 50)));
  return static_cast<std::int16_t>(value / 8 * 8 + 1);
}

struct LevelFigures {
  int lines = 0;
  double length = 0;
};

// Lines and their length in degrees, by level, as GDAL reads `file`.
std::map<long, LevelFigures> FiguresByLevel(const fs::path& file, const std::string& column) {
  const std::string layer = file.stem().string();
  const ProgramRun run =
      RunProgram("ogrinfo",
                 {"-ro", "-q", "-dialect", "SQLite", "-sql",
                  "SELECT " + column +
                      " AS level, COUNT(*) AS lines, SUM(ST_Length(geometry)) AS length "
                      "FROM \"" +
                      layer + "\" GROUP BY " + column,
                  file.filename().string()},
                 file.parent_path());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::map<long, LevelFigures> figures;
  std::istringstream lines(run.standardOutput);
  long level = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto value = [&](const char* name) {
      const std::string key = std::string("  ") + name + " (";
      const std::size_t at = line.find(key);
      return at == std::string::npos ? std::string() : line.substr(line.find("= ", at) + 2);
    };
    if (const std::string text = value("level"); !text.empty())
      level = std::lround(std::stod(text));
    if (const std::string text = value("lines"); !text.empty()) {
      figures[level].lines = std::stoi(text);
    }
    if (const std::string text = value("length"); !text.empty()) {
      figures[level].length = std::stod(text);
    }
  }
  return figures;
}

TEST(ContoursThroughGdal, MergedRegionDrawsTheLinesGdalDrawsOnTheWholeGrid) {
  if (!IsOnPath("gdal_contour")) GTEST_SKIP() << "gdal_contour (gdal-bin) is not installed";
  TemporaryFolder folder;
  const Globe10FileName name = KnownGlobe10Name("g10g");
  Globe10Rows rows;
  for (const int latitude : {45, 46}) FillGlobe10Band(rows, name, latitude, Hills);
  WriteSparseGlobe10(folder.Path() / "g10g", name, rows);
  WriteBytes(folder.Path() / "g10g.hdr",
             "BYTEORDER I\nLAYOUT BIL\nNROWS 6000\nNCOLS 10800\nNBANDS 1\nNBITS 16\n"
             "PIXELTYPE SIGNEDINT\nULXMAP 0.004166666666666667\nULYMAP 49.99583333333333\n"
             "XDIM 0.008333333333333333\nYDIM 0.008333333333333333\n");
  // E006N45 to E007N46: columns from 6 degrees east, rows from 50 - 47
  // degrees south of the file's north edge.
  for (const auto& arguments :
       {std::vector<std::string>{"-q", "-srcwin", "720", "360", "240", "240", "g10g", "region.tif"},
        std::vector<std::string>{"-q", "-i", "100", "-a", "elev", "region.tif", "gdal.shp"}}) {
    const ProgramRun gdal = RunProgram(
        arguments[1] == "-srcwin" ? "gdal_translate" : "gdal_contour", arguments, folder.Path());
    ASSERT_EQ(gdal.exitStatus, 0) << gdal.standardError;
  }
  const ProgramRun run = RunProgram(kConvertTool,
                                    {"-q", "--contours", "--merge", "region", "--squares",
                                     "E006N45:E007N46", "-o", "out", "g10g"},
                                    folder.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  const std::map<long, LevelFigures> gdal = FiguresByLevel(folder.Path() / "gdal.shp", "elev");
  const std::map<long, LevelFigures> ours =
      FiguresByLevel(folder.Path() / "out" / "regiona-contours.mif", "Level");
  ASSERT_GE(gdal.size(), 8U);
  ASSERT_EQ(ours.size(), gdal.size());
  for (const auto& [level, figures] : gdal) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(ours.contains(level));
    EXPECT_EQ(ours.at(level).lines, figures.lines);
    EXPECT_NEAR(ours.at(level).length, figures.length, figures.length * 1e-6);
  }
}

}  // namespace
}  // namespace globetile::testing
