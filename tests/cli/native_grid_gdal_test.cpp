// --native-grid against the GLOBE values as GDAL reads them: the GLOBE 1.0
// file is opened through a header of GDAL's EHdr format, and every cell of
// the square must hold the value GDAL finds at its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "globe10_fixture.h"
#include "mif_objects.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

// Where a cell's centre lies, in whole 240ths of a degree.
std::pair<long, long> CentreKey(double longitude, double latitude) {
  return {std::lround(longitude * 240), std::lround(latitude * 240)};
}

TEST(NativeGridThroughGdal, EveryCellHoldsTheValueGdalReadsAtItsCentre) {
  if (!IsOnPath("gdal_translate")) GTEST_SKIP() << "gdal_translate (gdal-bin) is not installed";
  TemporaryFolder folder;
  const Globe10FileName name = KnownGlobe10Name("c10g");
  Globe10Rows rows;
  FillGlobe10Band(rows, name, 60, [](int row, int column) {
    if (column % 9 == 0) return std::int16_t{-500};
    return static_cast<std::int16_t>((row * 3 + column * 7) % 2500 - 100);
  });
  WriteSparseGlobe10(folder.Path() / "c10g", name, rows);
  WriteBytes(folder.Path() / "c10g.hdr",
             "BYTEORDER I\nLAYOUT BIL\nNROWS 4800\nNCOLS 10800\nNBANDS 1\nNBITS 16\n"
             "PIXELTYPE SIGNEDINT\nULXMAP 0.004166666666666667\nULYMAP 89.99583333333333\n"
             "XDIM 0.008333333333333333\nYDIM 0.008333333333333333\n");
  // E006N60: columns from 6 degrees east, rows from 90 - 61 degrees south of
  // the file's north edge.
  const ProgramRun gdal =
      RunProgram("gdal_translate",
                 {"-q", "-of", "XYZ", "-srcwin", "720", "3480", "120", "120", "c10g", "square.xyz"},
                 folder.Path());
  ASSERT_EQ(gdal.exitStatus, 0) << gdal.standardError;
  const ProgramRun run = RunProgram(
      kConvertTool,
      {"-q", "--native-grid", "--all-values", "--squares", "E006N60", "-o", "out", "c10g"},
      folder.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;

  std::map<std::pair<long, long>, int> written;
  for (const MifRectangle& cell : ReadRectangles(folder.Path() / "out" / "E006N60a.mif")) {
    EXPECT_NEAR(cell.east - cell.west, 1.0 / 120, 1e-9);
    EXPECT_NEAR(cell.north - cell.south, 1.0 / 120, 1e-9);
    written[CentreKey((cell.west + cell.east) / 2, (cell.north + cell.south) / 2)] = cell.value;
  }
  std::istringstream points(FileBytes(folder.Path() / "square.xyz"));
  std::size_t land = 0;
  std::size_t ocean = 0;
  for (double x, y, value; points >> x >> y >> value;) {
    const auto found = written.find(CentreKey(x, y));
    if (value == -500) {
      ++ocean;
      EXPECT_EQ(found, written.end())
          << "the ocean is missing, not an object, at " << x << " " << y;
      continue;
    }
    ++land;
    ASSERT_NE(found, written.end()) << x << " " << y;
    EXPECT_EQ(found->second, value) << x << " " << y;
  }
  EXPECT_EQ(land + ocean, 14400u);
  EXPECT_EQ(written.size(), land);
}

}  // namespace
}  // namespace globetile::testing
