// globetile-convert --format gpkg, read back by GDAL's own programs: its
// GeoPackage validator on every file written, and ogrinfo, which must read
// from each GeoPackage the very objects, values and colours it reads from
// the pair of the same options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generated_tile.h"
#include "png_picture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// python3-gdal's samples; /usr/bin/python3 is the Python that has osgeo.
const fs::path kValidator = "/usr/share/doc/python3-gdal/examples/validate_gpkg.py";
const char* const kPython = "/usr/bin/python3";

// An object as ogrinfo prints it: its value, its colour (MIF: the brush's
// or symbol's; a GeoPackage: its Colour column; none for a hollow brush or
// a NULL) and its coordinates.
struct OgrObject {
  int value = 0;
  std::optional<std::int32_t> colour;
  std::vector<double> coordinates;
};

std::vector<double> NumbersIn(const std::string& text) {
  std::vector<double> numbers;
  const std::regex number("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?");
  for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
    numbers.push_back(std::stod(it->str()));
  }
  return numbers;
}

std::optional<std::int32_t> ColourOf(const std::string& feature) {
  std::smatch match;
  if (std::regex_search(feature, match, std::regex("Colour \\(Integer\\) = (\\d+)"))) {
    return std::stoi(match[1]);
  }
  if (feature.find("mapinfo-brush-1,") != std::string::npos) return std::nullopt;
  if (std::regex_search(feature, match,
                        std::regex("(BRUSH\\(fc|SYMBOL\\([^)]*c|PEN\\([^)]*c):#([0-9a-f]{6})"))) {
    return std::stoi(match[2], nullptr, 16);
  }
  return std::nullopt;
}

// The text ogrinfo prints of each feature of `layer`.
std::vector<std::string> FeatureTexts(const fs::path& file, const std::string& layer) {
  const ProgramRun run =
      RunProgram("ogrinfo", {"-ro", "-q", file.string(), layer}, file.parent_path());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::vector<std::string> features;
  std::istringstream lines(run.standardOutput);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("OGRFeature(")) features.emplace_back();
    if (!features.empty()) features.back() += line + "\n";
  }
  return features;
}

// The objects of `layer`, by default the one named like the file (a
// GeoPackage holds layer_styles too).
std::vector<OgrObject> ReadObjects(const fs::path& file, const std::string& column,
                                   const std::string& layer = {}) {
  std::vector<OgrObject> objects;
  for (const std::string& feature :
       FeatureTexts(file, layer.empty() ? file.stem().string() : layer)) {
    OgrObject object;
    std::smatch match;
    if (std::regex_search(feature, match, std::regex(column + " \\(Integer\\) = (-?\\d+)"))) {
      object.value = std::stoi(match[1]);
    }
    object.colour = ColourOf(feature);
    if (std::regex_search(feature, match, std::regex("\n  (POLYGON|POINT) \\(([^\n]*)"))) {
      object.coordinates = NumbersIn(match[2]);
    }
    objects.push_back(object);
  }
  return objects;
}

// The .mif's coordinates have 15 significant digits, the GeoPackage's are
// the doubles themselves.
void ExpectSameObjects(const std::vector<OgrObject>& pair,
                       const std::vector<OgrObject>& geoPackage) {
  ASSERT_EQ(pair.size(), geoPackage.size());
  ASSERT_FALSE(pair.empty());
  const bool coloured =
      std::any_of(pair.begin(), pair.end(), [](const OgrObject& object) { return object.colour; });
  EXPECT_TRUE(coloured) << "no colour read from the pair";
  for (std::size_t index = 0; index < pair.size(); ++index) {
    SCOPED_TRACE("object " + std::to_string(index + 1));
    EXPECT_EQ(pair[index].value, geoPackage[index].value);
    EXPECT_EQ(pair[index].colour, geoPackage[index].colour);
    ASSERT_EQ(pair[index].coordinates.size(), geoPackage[index].coordinates.size());
    for (std::size_t at = 0; at < pair[index].coordinates.size(); ++at) {
      EXPECT_NEAR(pair[index].coordinates[at], geoPackage[index].coordinates[at], 1e-12);
    }
  }
}

// Land, sea, missing values and runs in every row.
std::int16_t Value(int row, int column) {
  if (column % 9 == 4) return kMissingValue;
  if (column % 9 == 7) return static_cast<std::int16_t>(-20 * (row % 3));
  return static_cast<std::int16_t>(150 * ((row / 3 + column / 5) % 14) + 1);
}

struct Case {
  const char* name;
  const char* tile;
  std::vector<std::string> options;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class GeoPackageOutput : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
  }

  ProgramRun Convert(std::vector<std::string> options, const fs::path& folder) const {
    const fs::path tile = WriteGeneratedTile(tiles_.Path(), GetParam().tile, Value);
    options.insert(options.end(), {"-q", "-o", folder.string(), tile.string()});
    return RunProgram(GLOBETILE_CONVERT_PATH, options, tiles_.Path());
  }

  TemporaryFolder tiles_;
  TemporaryFolder pairs_;
  TemporaryFolder geoPackages_;
};

std::string ValidatorSays(const fs::path& file) {
  const ProgramRun run =
      RunProgram(kPython, {kValidator.string(), file.string()}, file.parent_path());
  return "exit " + std::to_string(run.exitStatus) + run.standardOutput + run.standardError;
}

TEST_P(GeoPackageOutput, IsValidAndHoldsThePairsObjects) {
  ASSERT_TRUE(fs::exists(kValidator)) << "python3-gdal's samples are not installed";
  const Case& c = GetParam();
  ASSERT_EQ(Convert(c.options, pairs_.Path()).exitStatus, 0);
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--format", "gpkg"});
  const ProgramRun run = Convert(options, geoPackages_.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string stem =
      std::string(c.tile).substr(0, 7) + (std::string(c.tile).ends_with(".SW") ? "d" : "a");
  const fs::path geoPackage = geoPackages_.Path() / (stem + ".gpkg");
  EXPECT_EQ(ValidatorSays(geoPackage), "exit 0");
  const std::string column = std::string(c.tile).ends_with(".SW") ? "Discrete" : "Aver_alt";
  ExpectSameObjects(ReadObjects(pairs_.Path() / (stem + ".mif"), column),
                    ReadObjects(geoPackage, column));
}

INSTANTIATE_TEST_SUITE_P(
    Options, GeoPackageOutput,
    ::testing::Values(
        Case{"Cells", "E010N85.AVG", {}}, Case{"AllValues", "E010N45.AVG", {"--all-values"}},
        Case{"Fused", "E010N85.AVG", {"--fuse"}},
        Case{"FusedWithoutMissing", "E010N45.AVG", {"--fuse", "--skip-missing"}},
        Case{"Nodes", "E010N85.SW", {"--all-values"}},
        Case{"PaletteWithTransparency", "E010N85.AVG", {"--fuse", "--palette", "grey"}},
        Case{"NodesInAPalette", "E010N85.SW", {"--palette", "hypsometric"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A band polygon as ogrinfo prints it: its limits, its colour and its
// rings' coordinates, x and y in turn, each ring closed.
struct OgrShape {
  std::string lower;
  std::string upper;
  std::optional<std::int32_t> colour;
  std::vector<std::vector<double>> rings;
};

std::vector<OgrShape> ReadShapes(const fs::path& file, const std::string& layer) {
  std::vector<OgrShape> shapes;
  for (const std::string& feature : FeatureTexts(file, layer)) {
    OgrShape shape;
    std::smatch match;
    if (std::regex_search(feature, match, std::regex("Lower \\(Real\\) = (\\S+)"))) {
      shape.lower = match[1];
    }
    if (std::regex_search(feature, match, std::regex("Upper \\(Real\\) = (\\S+)"))) {
      shape.upper = match[1];
    }
    shape.colour = ColourOf(feature);
    if (std::regex_search(feature, match, std::regex("\n  (MULTI)?POLYGON \\(\\((.*)\\)\\)\n"))) {
      const std::string rings = match[2];
      const std::regex between("\\),\\(");
      for (std::sregex_token_iterator it(rings.begin(), rings.end(), between, -1), end; it != end;
           ++it) {
        shape.rings.push_back(NumbersIn(*it));
      }
    }
    shapes.push_back(shape);
  }
  return shapes;
}

// Twice the area a closed ring of x, y pairs encloses: positive where it
// turns anticlockwise.
double TwiceSignedArea(const std::vector<double>& ring) {
  double sum = 0;
  for (std::size_t at = 0; at + 3 < ring.size(); at += 2) {
    sum += ring[at] * ring[at + 3] - ring[at + 2] * ring[at + 1];
  }
  return sum;
}

// What the polygons compared held: holes, fills wholly transparent.
struct ShapesSeen {
  bool holed = false;
  bool transparent = false;
};

// Polygon by polygon the pair's: the same rings in the same order, holes
// as further rings, the outer one anticlockwise and the holes clockwise as
// Simple Features has them, the same limits and colour; valid to GEOS.
ShapesSeen ExpectSameShapes(const std::vector<OgrShape>& pair, const fs::path& geoPackage,
                            const std::string& table) {
  const std::vector<OgrShape> shapes = ReadShapes(geoPackage, table);
  ShapesSeen seen;
  EXPECT_EQ(pair.size(), shapes.size());
  EXPECT_FALSE(pair.empty());
  for (std::size_t index = 0; index < std::min(pair.size(), shapes.size()); ++index) {
    SCOPED_TRACE("polygon " + std::to_string(index + 1));
    EXPECT_EQ(pair[index].lower, shapes[index].lower);
    EXPECT_EQ(pair[index].upper, shapes[index].upper);
    EXPECT_EQ(pair[index].colour, shapes[index].colour);
    EXPECT_EQ(pair[index].rings.size(), shapes[index].rings.size());
    EXPECT_FALSE(shapes[index].rings.empty());
    seen.holed = seen.holed || shapes[index].rings.size() > 1;
    seen.transparent = seen.transparent || !shapes[index].colour;
    for (std::size_t ring = 0;
         ring < std::min(pair[index].rings.size(), shapes[index].rings.size()); ++ring) {
      const std::vector<double>& expected = pair[index].rings[ring];
      const std::vector<double>& got = shapes[index].rings[ring];
      EXPECT_EQ(expected.size(), got.size()) << "ring " << ring;
      for (std::size_t at = 0; at < std::min(expected.size(), got.size()); ++at) {
        EXPECT_NEAR(expected[at], got[at], 1e-12) << "ring " << ring;
      }
      EXPECT_EQ(TwiceSignedArea(got) > 0, ring == 0) << "ring " << ring;
    }
  }
  const ProgramRun valid =
      RunProgram("ogrinfo",
                 {"-ro", "-q", "-dialect", "sqlite", "-sql",
                  "SELECT COUNT(*) - SUM(ST_IsValid(geom)) AS invalid FROM \"" + table + "\"",
                  geoPackage.string()},
                 geoPackage.parent_path());
  EXPECT_NE(valid.standardOutput.find("invalid (Integer) = 0\n"), std::string::npos)
      << valid.standardOutput << valid.standardError;
  return seen;
}

// Land and sea in runs, with a band round holes, one of them meeting its
// outer ring at a corner, in a moat of another band, and a checkerboard of
// two bands; missing columns cut through everything.
std::int16_t Holed(int row, int column) {
  static const char* const kPattern[] = {"1111", "1..1", "1.1.", "111."};
  const int dx = column - 2;
  const int dy = row - 2;
  if (dx >= -1 && dx <= 4 && dy >= -1 && dy <= 4) {
    const bool inPattern = dx >= 0 && dx < 4 && dy >= 0 && dy < 4;
    return inPattern && kPattern[dy][dx] == '1' ? 250 : 350;
  }
  if (row >= 10 && row < 16 && column >= 6 && column < 12) return (row + column) % 2 ? 50 : 150;
  if (column % 9 == 4) return kMissingValue;
  return static_cast<std::int16_t>(120 * ((row / 7 + column / 5) % 9) - 200);
}

// A band wholly transparent in the palette (NULL colour, a hollow brush in
// the pair) and one partly so.
constexpr const char* kTransparentBandPalette =
    "-500 0 0 255\n0 10 20 30\n100 0 0 0 0\n200 0 0 0 0\n300 200 100 50\n1000 250 250 250\n";

// The holed tile `tileName` in `folder` drawn as the shapes of `layerSwitch`
// with `options` into the folder `out`.
void ConvertHoled(const fs::path& folder, const char* tileName, const char* layerSwitch,
                  std::vector<std::string> options, const std::string& out) {
  const fs::path tile = WriteGeneratedTile(folder, tileName, Holed);
  options.insert(options.end(), {"-q", layerSwitch, "-o", out, tile.string()});
  const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, options, folder);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
}

struct BandCase {
  const char* name;
  const char* tile;
  std::vector<std::string> options;
  bool someTransparent = false;  // a band of the palette is wholly transparent
};

std::ostream& operator<<(std::ostream& out, const BandCase& c) { return out << c.name; }

class GeoPackageBands : public ::testing::TestWithParam<BandCase> {
 protected:
  void SetUp() override {
    if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
    WriteBytes(folder_.Path() / "transparent.txt", kTransparentBandPalette);
  }

  void Convert(const std::vector<std::string>& options, const std::string& out) const {
    ConvertHoled(folder_.Path(), GetParam().tile, "--bands", options, out);
  }

  TemporaryFolder folder_;
};

// The file holds the bands' table alone, valid, with the pair's polygons.
TEST_P(GeoPackageBands, AreThePairsPolygonsValidAndTurningAsGeoPackageHasThem) {
  ASSERT_TRUE(fs::exists(kValidator)) << "python3-gdal's samples are not installed";
  const BandCase& c = GetParam();
  Convert(c.options, "pair");
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--format", "gpkg"});
  Convert(options, "gpkg");
  const std::string stem = std::string(c.tile).substr(0, 7) + "a";
  EXPECT_EQ(FileNamesIn(folder_.Path() / "gpkg"), std::vector<std::string>{stem + ".gpkg"});
  const fs::path geoPackage = folder_.Path() / "gpkg" / (stem + ".gpkg");
  EXPECT_EQ(ValidatorSays(geoPackage), "exit 0");
  const ShapesSeen seen =
      ExpectSameShapes(ReadShapes(folder_.Path() / "pair" / (stem + "-bands.mif"), stem + "-bands"),
                       geoPackage, stem + "_bands");
  EXPECT_TRUE(seen.holed) << "no polygon with holes: the fixture no longer tests them";
  EXPECT_EQ(seen.transparent, c.someTransparent);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GeoPackageBands,
    ::testing::Values(
        BandCase{"CycleColours", "E006N45.AVG", {"--interval", "100"}},
        BandCase{"WideCells", "E010N85.AVG", {"--levels", "-100,0,150,300"}},
        BandCase{"PaletteWithTransparency", "E006N45.AVG", {"--palette", "transparent.txt"}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A contour line as ogrinfo prints it: its level and index (-1 where the
// layer has none), its colour, its pen's width (MIF only: a GeoPackage's
// style draws it from the index) and its points, x and y in turn.
struct OgrLine {
  std::string level;
  int index = -1;
  std::optional<std::int32_t> colour;
  int width = 0;
  std::vector<double> points;
};

std::vector<OgrLine> ReadLines(const fs::path& file, const std::string& layer) {
  std::vector<OgrLine> lines;
  for (const std::string& feature : FeatureTexts(file, layer)) {
    OgrLine line;
    std::smatch match;
    if (std::regex_search(feature, match, std::regex("Level \\(Real\\) = (\\S+)"))) {
      line.level = match[1];
    }
    if (std::regex_search(feature, match, std::regex("Index \\(Integer\\) = (\\d+)"))) {
      line.index = std::stoi(match[1]);
    }
    line.colour = ColourOf(feature);
    if (std::regex_search(feature, match, std::regex("PEN\\(w:(\\d+)px"))) {
      line.width = std::stoi(match[1]);
    }
    if (std::regex_search(feature, match, std::regex("\n  LINESTRING \\(([^\n]*)\\)\n"))) {
      line.points = NumbersIn(match[1]);
    }
    lines.push_back(line);
  }
  return lines;
}

// What the lines compared held.
struct LinesSeen {
  bool closed = false;
  bool indexed = false;  // an index contour among them
};

// Line by line the pair's: the same points in the same order (the MIF
// driver reads the .mif's to 9 decimals), a closed line closed, the same
// level, index and colour, the pen two pixels wide where the line is an
// index contour, as the GeoPackage's style draws it; the table's rows all
// line strings, its R-tree as SQLite checks it.
LinesSeen ExpectSameLines(const fs::path& mif, const fs::path& geoPackage,
                          const std::string& table) {
  const std::vector<OgrLine> pair = ReadLines(mif, mif.stem().string());
  const std::vector<OgrLine> lines = ReadLines(geoPackage, table);
  LinesSeen seen;
  EXPECT_EQ(pair.size(), lines.size());
  EXPECT_FALSE(pair.empty());
  for (std::size_t index = 0; index < std::min(pair.size(), lines.size()); ++index) {
    SCOPED_TRACE("line " + std::to_string(index + 1));
    const OgrLine& expected = pair[index];
    const OgrLine& got = lines[index];
    EXPECT_EQ(expected.level, got.level);
    EXPECT_EQ(expected.index, got.index);
    EXPECT_EQ(expected.colour, got.colour);
    EXPECT_TRUE(got.colour.has_value());
    EXPECT_EQ(expected.width, got.index == 1 ? 2 : 1);
    EXPECT_EQ(expected.points.size(), got.points.size());
    EXPECT_GE(got.points.size(), 4u);
    if (expected.points.size() != got.points.size() || got.points.size() < 4) continue;
    for (std::size_t at = 0; at < got.points.size(); ++at) {
      EXPECT_NEAR(expected.points[at], got.points[at], 1e-9);
    }
    const std::size_t last = got.points.size() - 2;
    seen.closed =
        seen.closed || (got.points[0] == got.points[last] && got.points[1] == got.points[last + 1]);
    seen.indexed = seen.indexed || got.index == 1;
  }
  const ProgramRun checks = RunProgram(
      "ogrinfo",
      {"-ro", "-q", geoPackage.string(), "-sql",
       "SELECT (SELECT geometry_type_name FROM gpkg_geometry_columns WHERE table_name = '" + table +
           "') AS type, (SELECT count(*) FROM \"" + table +
           "\" WHERE ST_GeometryType(geom) != 'LINESTRING') AS others, rtreecheck('rtree_" + table +
           "_geom') AS rtree"},
      geoPackage.parent_path());
  for (const char* said :
       {"type (String) = LINESTRING\n", "others (Integer) = 0\n", "rtree (String) = ok\n"}) {
    EXPECT_NE(checks.standardOutput.find(said), std::string::npos)
        << said << " not in " << checks.standardOutput << checks.standardError;
  }
  return seen;
}

struct LineCase {
  const char* name;
  const char* tile;
  std::vector<std::string> options;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

class GeoPackageContours : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override {
    if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
  }

  void Convert(const std::vector<std::string>& options, const std::string& out) const {
    ConvertHoled(folder_.Path(), GetParam().tile, "--contours", options, out);
  }

  TemporaryFolder folder_;
};

// The file holds the contours' table alone, valid, with the pair's lines.
TEST_P(GeoPackageContours, AreThePairsLinesValidAsLineStrings) {
  ASSERT_TRUE(fs::exists(kValidator)) << "python3-gdal's samples are not installed";
  const LineCase& c = GetParam();
  Convert(c.options, "pair");
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--format", "gpkg"});
  Convert(options, "gpkg");
  const std::string stem =
      std::string(c.tile).substr(0, 7) + (std::string(c.tile).ends_with(".SW") ? "d" : "a");
  EXPECT_EQ(FileNamesIn(folder_.Path() / "gpkg"), std::vector<std::string>{stem + ".gpkg"});
  const fs::path geoPackage = folder_.Path() / "gpkg" / (stem + ".gpkg");
  EXPECT_EQ(ValidatorSays(geoPackage), "exit 0");
  const LinesSeen seen = ExpectSameLines(folder_.Path() / "pair" / (stem + "-contours.mif"),
                                         geoPackage, stem + "_contours");
  EXPECT_TRUE(seen.closed) << "no closed line: the fixture no longer tests them";
  const bool indexed = std::find(c.options.begin(), c.options.end(), "--index") != c.options.end();
  EXPECT_EQ(seen.indexed, indexed);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GeoPackageContours,
    ::testing::Values(LineCase{"Black", "E006N45.AVG", {"--interval", "100"}},
                      LineCase{"IndexInAPalette",
                               "E006N45.AVG",
                               {"--interval", "50", "--index", "4", "--palette", "hypsometric"}},
                      LineCase{"WideCellsAtLevels",
                               "E010N85.AVG",
                               {"--levels", "-100,0,150,300", "--index", "2"}},
                      LineCase{"Discrete", "E010N85.SW", {"--interval", "100", "--index", "3"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A merged run into one GeoPackage against the same run into pairs: a table
// per kind, in the order the kinds first come, each holding its pair's
// objects in the same order, whichever worker converted them; the bands
// joined across the tiles' edges as the pairs join them, and the contours'
// lines; the pictures named like the tables.
TEST(GeoPackageMerged, HoldsATablePerKindWithTheMergedPairsObjects) {
  if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
  ASSERT_TRUE(fs::exists(kValidator)) << "python3-gdal's samples are not installed";
  const TemporaryFolder folder;
  std::vector<std::string> tiles;
  for (const char* tile : {"E006N45.AVG", "E007N45.AVG", "E006N45.MAX", "E006N46.AVG"}) {
    tiles.push_back(WriteGeneratedTile(folder.Path(), tile, Holed).string());
  }
  const struct {
    std::vector<std::string> options;
    const char* suffix;
    const char* geometry;
  } cases[] = {{{"--fuse"}, "", "Polygon"},
               {{"--bands"}, "bands", "Polygon"},
               {{"--contours"}, "contours", "Line String"},
               {{"--contours", "--index", "3"}, "contours", "Line String"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.back());
    for (const char* format : {"mif", "gpkg"}) {
      std::vector<std::string> arguments = c.options;
      arguments.insert(arguments.end(), {"-q", "-j4", "--preview", "--merge", "region", "--format",
                                         format, "-o", (folder.Path() / format).string()});
      arguments.insert(arguments.end(), tiles.begin(), tiles.end());
      const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, arguments, folder.Path());
      ASSERT_EQ(run.exitStatus, 0) << format << ": " << run.standardError;
    }
    const fs::path geoPackage = folder.Path() / "gpkg" / "region.gpkg";
    EXPECT_EQ(ValidatorSays(geoPackage), "exit 0");
    EXPECT_EQ(FileNamesIn(folder.Path() / "gpkg"),
              (std::vector<std::string>{"region.gpkg", "regiona.pgw", "regiona.png",
                                        "regiona.png.aux.xml", "regionh.pgw", "regionh.png",
                                        "regionh.png.aux.xml"}));
    const std::string suffix = *c.suffix ? std::string("-") + c.suffix : std::string();
    const std::string tableSuffix = *c.suffix ? std::string("_") + c.suffix : std::string();
    const ProgramRun tables =
        RunProgram("ogrinfo", {"-ro", "-q", geoPackage.string()}, folder.Path());
    const std::string geometry = std::string(" (") + c.geometry + ")\n";
    EXPECT_NE(tables.standardOutput.find("1: regiona" + tableSuffix + geometry + "2: regionh" +
                                         tableSuffix + geometry),
              std::string::npos)
        << tables.standardOutput;
    for (const auto& [kind, column] : {std::pair{"a", "Aver_alt"}, std::pair{"h", "Alt_maxi"}}) {
      SCOPED_TRACE(kind);
      const std::string pairStem = "region" + std::string(kind) + suffix;
      const fs::path mif = folder.Path() / "mif" / (pairStem + ".mif");
      const std::string table = "region" + std::string(kind) + tableSuffix;
      EXPECT_EQ(FileBytes(folder.Path() / "gpkg" / ("region" + std::string(kind) + ".png")),
                FileBytes(folder.Path() / "mif" / (pairStem + ".png")));
      if (c.suffix == std::string("contours")) {
        ExpectSameLines(mif, geoPackage, table);
      } else if (*c.suffix) {
        ExpectSameShapes(ReadShapes(mif, pairStem), geoPackage, table);
      } else {
        ExpectSameObjects(ReadObjects(mif, column), ReadObjects(geoPackage, column, table));
      }
    }
  }
}

// The picture of lines over bands: the lines' pixels where they paint, the
// bands' elsewhere.
void ExpectLinesOverBands(const fs::path& both, const fs::path& bands, const fs::path& lines) {
  const Picture picture = Decode(both);
  const Picture under = Decode(bands);
  const Picture over = Decode(lines);
  ASSERT_EQ(picture.pixels.size(), under.pixels.size());
  ASSERT_EQ(picture.pixels.size(), over.pixels.size());
  ASSERT_FALSE(picture.pixels.empty());
  std::size_t unlike = 0;
  std::size_t linePixels = 0;
  for (std::size_t at = 0; at < picture.pixels.size(); ++at) {
    const bool line = over.pixels[at].alpha != 0;
    linePixels += line;
    unlike += !(picture.pixels[at] == (line ? over.pixels[at] : under.pixels[at]));
  }
  EXPECT_EQ(unlike, 0u);
  EXPECT_GT(linePixels, 0u);
}

// Bands and contours in one run: per square and merged, one file holds
// both tables of each kind, the bands' first, each with the objects of its
// pair of the same options, and one picture beside it shows the lines over
// the bands, as the pairs' two pictures laid on each other do.
TEST(GeoPackageBandsAndContours, OneFileHoldsBothLayersTablesWithTheirPairsObjects) {
  if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
  ASSERT_TRUE(fs::exists(kValidator)) << "python3-gdal's samples are not installed";
  const TemporaryFolder folder;
  std::vector<std::string> tiles;
  for (const char* tile : {"E006N45.AVG", "E007N45.AVG", "E006N45.MAX"}) {
    tiles.push_back(WriteGeneratedTile(folder.Path(), tile, Holed).string());
  }
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> stems;  // of the pairs and tables
    std::vector<std::string> files;  // beside the pairs
  } cases[] = {
      {"PerSquare",
       {},
       {"E006N45a", "E007N45a", "E006N45h"},
       {"E006N45a.gpkg", "E006N45a.pgw", "E006N45a.png", "E006N45a.png.aux.xml", "E006N45h.gpkg",
        "E006N45h.pgw", "E006N45h.png", "E006N45h.png.aux.xml", "E007N45a.gpkg", "E007N45a.pgw",
        "E007N45a.png", "E007N45a.png.aux.xml"}},
      {"Merged",
       {"--merge", "region"},
       {"regiona", "regionh"},
       {"region.gpkg", "regiona.pgw", "regiona.png", "regiona.png.aux.xml", "regionh.pgw",
        "regionh.png", "regionh.png.aux.xml"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pairs = folder.Path() / c.name / "mif";
    const fs::path geoPackages = folder.Path() / c.name / "gpkg";
    for (const auto& [format, out] : {std::pair{"mif", pairs}, std::pair{"gpkg", geoPackages}}) {
      std::vector<std::string> arguments = c.options;
      arguments.insert(arguments.end(), {"-q", "-j4", "--bands", "--contours", "--index", "3",
                                         "--preview", "--format", format, "-o", out.string()});
      arguments.insert(arguments.end(), tiles.begin(), tiles.end());
      const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, arguments, folder.Path());
      ASSERT_EQ(run.exitStatus, 0) << format << ": " << run.standardError;
    }
    EXPECT_EQ(FileNamesIn(geoPackages), c.files);
    for (const std::string& stem : c.stems) {
      SCOPED_TRACE(stem);
      const bool merged = !c.options.empty();
      const fs::path geoPackage = geoPackages / (merged ? "region.gpkg" : stem + ".gpkg");
      EXPECT_EQ(ValidatorSays(geoPackage), "exit 0");
      const ProgramRun tables =
          RunProgram("ogrinfo", {"-ro", "-q", geoPackage.string()}, folder.Path());
      EXPECT_NE(tables.standardOutput.find(stem + "_bands (Polygon)\n" +
                                           std::to_string(merged && stem == "regionh" ? 4 : 2) +
                                           ": " + stem + "_contours (Line String)\n"),
                std::string::npos)
          << tables.standardOutput;
      ExpectSameShapes(ReadShapes(pairs / (stem + "-bands.mif"), stem + "-bands"), geoPackage,
                       stem + "_bands");
      const LinesSeen seen =
          ExpectSameLines(pairs / (stem + "-contours.mif"), geoPackage, stem + "_contours");
      EXPECT_TRUE(seen.indexed);
      ExpectLinesOverBands(geoPackages / (stem + ".png"), pairs / (stem + "-bands.png"),
                           pairs / (stem + "-contours.png"));
    }
  }
}

// The style QGIS applies as the file opens: its row names the table with an
// empty schema (NULL lists the style without applying it) and is the
// default; it fills each object, cell or band, from the Colour column, or
// draws each line in it, index contours wider.
TEST(GeoPackageStyle, IsTheDefaultOfItsTableAndDrawsTheColourColumn) {
  if (!IsOnPath("ogrinfo")) GTEST_SKIP() << "GDAL's ogrinfo is not on PATH (gdal-bin)";
  const TemporaryFolder folder;
  const fs::path tile = WriteGeneratedTile(folder.Path(), "E010N85.AVG", Value);
  const std::vector<std::string> filled = {"<symbol type=\"fill\"",
                                           "<Option name=\"fillColor\" type=\"Map\">"};
  const std::vector<std::string> lines = {"<symbol type=\"line\"",
                                          "<Option name=\"outlineColor\" type=\"Map\">"};
  std::vector<std::string> indexLines = lines;
  indexLines.emplace_back("<Option name=\"outlineWidth\" type=\"Map\">");
  indexLines.emplace_back("if(&quot;Index&quot; = 1, 2, 1)");
  const struct {
    std::vector<std::string> options;
    std::string table;
    std::vector<std::string> symbol;
  } cases[] = {{{}, "E010N85a", filled},
               {{"--bands"}, "E010N85a_bands", filled},
               {{"--contours"}, "E010N85a_contours", lines},
               {{"--contours", "--index", "5"}, "E010N85a_contours", indexLines}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? c.table : c.options.back());
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-q", "--format", "gpkg", tile.string()});
    ASSERT_EQ(RunProgram(GLOBETILE_CONVERT_PATH, arguments, folder.Path()).exitStatus, 0);
    const ProgramRun run =
        RunProgram("ogrinfo",
                   {"-ro", "-q", "E010N85a.gpkg", "-sql",
                    "SELECT f_table_name, f_table_schema IS NULL AS no_schema, f_table_schema, "
                    "f_geometry_column, useAsDefault, styleQML FROM layer_styles"},
                   folder.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string& out = run.standardOutput;
    const std::regex row("OGRFeature\\(SELECT\\)");
    EXPECT_EQ(
        std::distance(std::sregex_iterator(out.begin(), out.end(), row), std::sregex_iterator()), 1)
        << "one style row for the one table:\n"
        << out;
    for (const std::string& field :
         {"f_table_name (String) = " + c.table + "\n", std::string("no_schema (Integer) = 0\n"),
          std::string("f_table_schema (String) = \n"),
          std::string("f_geometry_column (String) = geom\n"),
          std::string("useAsDefault (Integer(Boolean)) = 1\n"),
          std::string("&quot;Colour&quot; % 256")}) {
      EXPECT_NE(out.find(field), std::string::npos) << field << " not in\n" << out;
    }
    for (const std::string& part : c.symbol) {
      EXPECT_NE(out.find(part), std::string::npos) << part << " not in\n" << out;
    }
    EXPECT_EQ(out.find("outlineWidth") != std::string::npos, c.symbol == indexLines) << out;
  }
}

// The preview beside a GeoPackage is named like its table and draws what
// the pair's preview draws; GDAL's driver names choose the formats too.
TEST(GeoPackageFiles, PreviewBesideIsThePairsAndGdalNamesChooseTheFormats) {
  const TemporaryFolder folder;
  const fs::path tile = WriteGeneratedTile(folder.Path(), "E010N85.AVG", Value);
  const fs::path pair = folder.Path() / "pair";
  const fs::path geoPackage = folder.Path() / "gpkg";
  const fs::path mapInfo = folder.Path() / "mapinfo";
  for (const auto& [out, format] : {std::pair{pair, "mif"}, std::pair{geoPackage, "GPKG"},
                                    std::pair{mapInfo, "MapInfo File"}}) {
    const ProgramRun run = RunProgram(
        GLOBETILE_CONVERT_PATH,
        {"-q", "--fuse", "--preview", "--format", format, "-o", out.string(), tile.string()},
        folder.Path());
    ASSERT_EQ(run.exitStatus, 0) << format << ": " << run.standardError;
  }
  EXPECT_EQ(FileNamesIn(geoPackage),
            (std::vector<std::string>{"E010N85a.gpkg", "E010N85a.pgw", "E010N85a.png",
                                      "E010N85a.png.aux.xml"}));
  for (const char* name : {"E010N85a.pgw", "E010N85a.png", "E010N85a.png.aux.xml"}) {
    EXPECT_EQ(FileBytes(geoPackage / name), FileBytes(pair / name)) << name;
  }
  EXPECT_EQ(FileNamesIn(mapInfo), FileNamesIn(pair));
  EXPECT_EQ(FileBytes(mapInfo / "E010N85a.mif"), FileBytes(pair / "E010N85a.mif"));
}

// Hills and hollows, and a column missing: lines far enough apart for
// each to show.
std::int16_t Smooth(int row, int column) {
  if (column == 40) return kMissingValue;
  return static_cast<std::int16_t>(300 + 250 * std::sin(row / 9.0) * std::cos(column / 11.0));
}

// The file opens in QGIS looking like the preview: rendered headless with
// the styles QGIS finds in it, over the preview's area at its size, every
// pixel of cells and bands is the preview's; points, drawn larger than a
// pixel, and lines, which QGIS draws a pixel wide by its own steps (index
// contours two), in the preview's colours, most of the lines' pixels
// alike, and lines over bands as the one picture beside them shows them.
// Needs python3-qgis, which the test set-up installs: where it was there
// as the build was configured, the check must run.
TEST(GeoPackageInQgis, OpensLookingLikeThePreview) {
  if (RunProgram(kPython, {"-c", "import qgis.core"}, ".").exitStatus != 0) {
    if (GLOBETILE_QGIS_EXPECTED) FAIL() << "python3-qgis was there as the build was configured";
    GTEST_SKIP() << "python3-qgis is not installed";
  }
  const TemporaryFolder folder;
  const struct {
    const char* tile;
    std::vector<std::string> options;
    const char* says;
    std::vector<std::string> tables;  // the layers' suffixes, the first drawn at the bottom
    double alike = 0;                 // the least share of the picture's pixels alike
  } cases[] = {
      {"E010N45.AVG", {"--fuse"}, "1.0000 ", {""}},
      {"E010N45.AVG", {"--bands"}, "1.0000 ", {"_bands"}},
      {"E010N85.AVG", {"--bands", "--palette", "grey"}, "1.0000 ", {"_bands"}},
      {"E010N85.AVG", {"--fuse", "--palette", "grey"}, "1.0000 ", {""}},
      {"E010N85.AVG", {"--all-values", "--palette", "hypsometric"}, "1.0000 ", {""}},
      {"E010N85.SW", {"--all-values"}, "", {""}},
      {"E010N45.AVG", {"--contours", "--interval", "100"}, "", {"_contours"}, 0.8},
      {"E010N45.AVG",
       {"--contours", "--interval", "50", "--index", "4", "--palette", "hypsometric"},
       "",
       {"_contours"},
       0.8},
      {"E010N45.AVG",
       {"--bands", "--contours", "--interval", "100", "--index", "5"},
       "",
       {"_bands", "_contours"},
       0.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.back());
    const std::string stem =
        std::string(c.tile).substr(0, 7) + (std::string(c.tile).ends_with(".SW") ? "d" : "a");
    const bool lines = c.alike > 0;
    std::string tables;
    for (const std::string& suffix : c.tables)
      tables += (tables.empty() ? "" : ",") + stem + suffix;
    const fs::path tile = WriteGeneratedTile(folder.Path(), c.tile, lines ? Smooth : Value);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-q", "--preview", "--format", "gpkg", tile.string()});
    ASSERT_EQ(RunProgram(GLOBETILE_CONVERT_PATH, arguments, folder.Path()).exitStatus, 0);
    const ProgramRun render =
        RunProgram(kPython, {GLOBETILE_QGIS_RENDER_SCRIPT, stem + ".gpkg", tables, stem + ".png"},
                   folder.Path());
    ASSERT_EQ(render.exitStatus, 0) << render.standardOutput << render.standardError;
    const std::string& says = render.standardOutput;
    EXPECT_TRUE(says.starts_with(c.says)) << c.tile << ": " << says;
    EXPECT_NE(says.find(", all of them the picture's"), std::string::npos)
        << c.tile << ": " << says;
    if (lines) {
      std::smatch alike;
      ASSERT_TRUE(std::regex_search(says, alike, std::regex("; ([0-9.]+) of its painted pixels")))
          << says;
      EXPECT_GE(std::stod(alike[1]), c.alike) << says;
    }
  }
}

// Usage errors, exit status 2, before anything is written.
TEST(GeoPackageUsage, UnknownFormatsAndGeoPackagesNamesAreRefused) {
  const TemporaryFolder folder;
  const fs::path tile = WriteGeneratedTile(folder.Path(), "E010N85.AVG", Value);
  const struct {
    std::vector<std::string> options;
    const char* says;
  } cases[] = {
      {{"--format", "shp"},
       "--format wants one of mif (\"MapInfo File\"), gpkg (\"GPKG\"), not shp"},
      {{"--format="}, "--format needs a value"},
      {{"--format", "gpkg", "--merge", "GPKG_region"},
       "--merge wants a name whose tables do not begin with \"gpkg_\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", (folder.Path() / "out").string(), tile.string()});
    const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, arguments, folder.Path());
    EXPECT_EQ(run.exitStatus, 2) << c.says;
    EXPECT_NE(run.standardError.find(c.says), std::string::npos) << run.standardError;
    EXPECT_FALSE(fs::exists(folder.Path() / "out")) << c.says;
  }
}

}  // namespace
}  // namespace globetile::testing
