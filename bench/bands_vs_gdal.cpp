// globetile-convert --bands --merge against GDAL on one whole synthetic GLOBE
// 1.0 file: gdal_polygonize of the 100 m class raster and gdal_contour -p -i
// 100 on a 10 x 10 degree box of it, in the same run. GDAL reads EHdr
// headers over raw files, with the ocean and missing cells as nodata; the
// making of its rasters is not counted.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/files/little_endian.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_cut.h"
#include "engine/tile/tile_grid.h"
#include "synthetic_terrain.h"

namespace globetile::bench {
namespace {

namespace fs = std::filesystem;

// The nodata value of both rasters: WriteHeader announces it as NODATA and WriteInputs puts it
// into the cells, so the two must stay the same number for GDAL to leave those cells out.
constexpr std::int16_t kNoData = -32767;
constexpr int kInterval = 100;
// The box for gdal_contour: its west, south, east and north edges.
constexpr int kBox[4] = {40, 15, 50, 25};

// Rough noise on the land, up to 60 m either way, and patches of missing
// cells, a thirtieth of them, where a survey left holes; without `rough`,
// the patches alone.
std::int16_t Roughened(std::int16_t value, int row, int column, bool rough) {
  // The ocean is returned first, so neither the holes nor the noise move the coastline.
  if (value == kGlobe10Ocean) return value;
  // The noise depends on row and column alone, so each run of the benchmark gets the same terrain.
  // The arithmetic is unsigned because the products overflow, which is defined as wrapping only
  // there.
  std::uint32_t hash =
      static_cast<std::uint32_t>(row) * 73856093u ^ static_cast<std::uint32_t>(column) * 19349663u;
  hash ^= hash >> 13;
  hash *= 0x5bd1e995u;
  hash ^= hash >> 15;
  // Integer division makes blocks of 40 rows by 50 columns that are missing as a whole. Row 45,
  // column 560 lies in block row 1 and block column 11: 7 + 143 = 150, a multiple of 30, so it is
  // a hole. The test stands before the one of `rough`, which gives the rough and the smooth file
  // the same holes.
  if ((row / 40 * 7 + column / 50 * 13) % 30 == 0) return kMissingValue;
  if (!rough) return value;
  // The remainder runs from 0 to 120, so the change runs from -60 to +60.
  return static_cast<std::int16_t>(value + static_cast<int>(hash % 121) - 60);
}

void WriteHeader(const fs::path& path, int rows, int columns, double west, double north) {
  std::ofstream header(path);
  header << "BYTEORDER I\nLAYOUT BIL\nNROWS " << rows << "\nNCOLS " << columns
         << "\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\nNODATA " << kNoData << "\nULXMAP "
         << west + 0.5 / 120 << "\nULYMAP " << north - 0.5 / 120 << "\nXDIM " << 1.0 / 120
         << "\nYDIM " << 1.0 / 120 << "\n";
}

// A failed write is not reported here but stays in the stream's state, where WriteInputs finds it
// at the end.
void Append(std::ofstream& out, const std::vector<std::int16_t>& values) {
  const std::string bytes = LittleEndianBytes(values);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The GLOBE 1.0 file; the class raster (band number, ocean and missing as
// nodata) for gdal_polygonize; the box's elevations for gdal_contour; and
// the file without its rough noise, smooth/g10g.
void WriteInputs(const Globe10FileName& file, const fs::path& folder) {
  const Terrain terrain(file);
  std::ofstream globe(folder / "g10g", std::ios::binary);
  // The folder must exist before the next line, as opening an ofstream creates no folders.
  fs::create_directory(folder / "smooth");
  std::ofstream smooth(folder / "smooth" / "g10g", std::ios::binary);
  std::vector<std::int16_t> smoothValues(kGlobe10Columns);
  std::ofstream classes(folder / "classes.bil", std::ios::binary);
  std::ofstream box(folder / "box.bil", std::ios::binary);
  std::vector<std::int16_t> values(kGlobe10Columns);
  std::vector<std::int16_t> classRow(kGlobe10Columns);
  // There are 120 cells to a degree, with columns counted from the west edge and rows from the
  // north edge downwards. In a file whose west edge is 0 and north edge 50, the box starts at
  // column 40 * 120 = 4800 and row (50 - 25) * 120 = 3000, and measures 1200 by 1200 cells. The
  // box must lie inside the file, as the copy of its columns below is not checked.
  const int firstBoxColumn = (kBox[0] - file.westLongitude) * 120;
  const int boxColumns = (kBox[2] - kBox[0]) * 120;
  const int firstBoxRow = (file.NorthLatitude() - kBox[3]) * 120;
  const int boxRows = (kBox[3] - kBox[1]) * 120;
  for (int row = 0; row < file.rowCount; ++row) {
    terrain.FillRow(row, values);
    for (int column = 0; column < kGlobe10Columns; ++column) {
      std::int16_t& value = values[static_cast<std::size_t>(column)];
      // The smooth value is taken before the next line overwrites `value`, which refers into the
      // row itself.
      smoothValues[static_cast<std::size_t>(column)] = Roughened(value, row, column, false);
      value = Roughened(value, row, column, true);
      const bool noData = value == kGlobe10Ocean || value == kMissingValue;
      // Dividing as double and rounding down keeps the bands below zero apart: -30 falls into band
      // -1 and 30 into band 0, where integer division would put both into 0.
      classRow[static_cast<std::size_t>(column)] =
          noData ? kNoData : static_cast<std::int16_t>(std::floor(value / double{kInterval}));
    }
    Append(globe, values);
    Append(smooth, smoothValues);
    Append(classes, classRow);
    if (row >= firstBoxRow && row < firstBoxRow + boxRows) {
      std::vector<std::int16_t> boxRow(values.begin() + firstBoxColumn,
                                       values.begin() + firstBoxColumn + boxColumns);
      for (std::int16_t& value : boxRow) {
        if (value == kGlobe10Ocean) value = kNoData;
      }
      Append(box, boxRow);
    }
  }
  WriteHeader(folder / "classes.hdr", file.rowCount, kGlobe10Columns, file.westLongitude,
              file.NorthLatitude());
  WriteHeader(folder / "box.hdr", boxRows, boxColumns, kBox[0], kBox[3]);
  // Flushing brings out what is still buffered, and the test also catches an earlier write that
  // failed, so no tool is timed on a truncated raster.
  if (!globe.flush() || !smooth.flush() || !classes.flush() || !box.flush()) {
    throw std::runtime_error("cannot write the inputs into " + folder.string());
  }
}

// Points of the polygons of a .mif: the lines of two numbers.
std::uint64_t PointCount(const fs::path& mif) {
  std::ifstream in(mif);
  std::uint64_t count = 0;
  for (std::string line; std::getline(in, line);) {
    double x = 0;
    double y = 0;
    char rest = 0;
    // The third conversion detects anything after the two numbers: "3.5 4.5" gives 2 and counts,
    // "1 2 3" gives 3, and a line holding a single number gives 1.
    if (std::sscanf(line.c_str(), "%lf %lf %c", &x, &y, &rest) == 2) ++count;
  }
  return count;
}

struct Measured {
  std::string label;
  ChildRun run;
  std::uint64_t points = 0;
};

// Deletes the whole folder of `mif` before and after the run, so that folder must hold nothing but
// this run's output; the inputs lie one level above it. The points are counted between the run and
// the second deletion, outside the measured time.
Measured Run(const std::string& label, const std::vector<std::string>& command,
             const fs::path& mif) {
  fs::remove_all(mif.parent_path());
  fs::create_directories(mif.parent_path());
  Measured measured{label, RunChild(command), 0};
  if (measured.run.exitStatus != 0) throw std::runtime_error(label + " failed");
  measured.points = PointCount(mif);
  fs::remove_all(mif.parent_path());
  std::printf("  %-44s %8.2f s  %8.2f s CPU  %7ld MB peak  %10llu points\n", label.c_str(),
              measured.run.seconds, measured.run.cpuSeconds, measured.run.peakResidentKiB / 1024,
              static_cast<unsigned long long>(measured.points));
  // Shows each result as soon as its run ends, even when the output goes to a pipe or a file.
  std::fflush(stdout);
  return measured;
}

}  // namespace
}  // namespace globetile::bench

int main(int argc, char** argv) {
  using namespace globetile::bench;
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent, "globetile-bands-bench-");
  const fs::path folder = scratch.Path();
  const globetile::Globe10FileName file = globetile::ReadGlobe10FileName("g10g").name;
  WriteInputs(file, folder);
  const std::string box = std::to_string(kBox[0]) + "," + std::to_string(kBox[1]) + "," +
                          std::to_string(kBox[2]) + "," + std::to_string(kBox[3]);
  const std::string tool = GLOBETILE_CONVERT_PATH;
  const std::string interval = std::to_string(kInterval);
  std::printf("Bands of %d m, one synthetic GLOBE 1.0 file (10800 x 6000), box %s:\n", kInterval,
              box.c_str());
  // Runs our tool with the options all runs share. The output's name is derived from the --merge
  // name: "all" is looked for as ours/alla-bands.mif.
  const auto ours = [&](const std::string& label, const std::vector<std::string>& extra,
                        const std::string& name, const fs::path& input) {
    std::vector<std::string> command{tool,         "-q",     "--bands",
                                     "--interval", interval, "--merge",
                                     name,         "-o",     (folder / "ours").string()};
    command.insert(command.end(), extra.begin(), extra.end());
    command.push_back(input.string());
    return Run(label, command, folder / "ours" / (name + "a-bands.mif"));
  };
  const fs::path rough = folder / "g10g";
  const Measured whole = ours("globetile-convert --bands --merge", {}, "all", rough);
  const Measured wholeOne =
      ours("globetile-convert --bands --merge -j 1", {"-j", "1"}, "all", rough);
  const Measured smooth = ours("the same, smooth terrain", {}, "all", folder / "smooth" / "g10g");
  const Measured polygonize =
      Run("gdal_polygonize of the class raster",
          {"gdal_polygonize.py", "-q", (folder / "classes.bil").string(), "-f", "MapInfo File",
           (folder / "theirs" / "classes.mif").string()},
          folder / "theirs" / "classes.mif");
  // Our tool gets the whole rough file and cuts the box itself, while gdal_contour below gets a
  // raster that holds the box alone.
  const Measured boxed =
      ours("globetile-convert --bands --merge --box", {"--box", box}, "box", rough);
  const Measured contour =
      Run("gdal_contour -p on the box",
          {"gdal_contour", "-q", "-p", "-i", interval, "-amin", "Lower", "-amax", "Upper", "-f",
           "MapInfo File", (folder / "box.bil").string(), (folder / "theirs" / "box.mif").string()},
          folder / "theirs" / "box.mif");
  std::printf("Whole file: %.1f x faster than gdal_polygonize (aim: 20), %.1f x with one worker\n",
              polygonize.run.seconds / whole.run.seconds,
              polygonize.run.seconds / wholeOne.run.seconds);
  // CPU time per point makes runs of different output size comparable: 6 s for 4,000,000 points
  // gives 1.5.
  const auto perMillion = [](const Measured& measured) {
    return measured.run.cpuSeconds / (static_cast<double>(measured.points) / 1e6);
  };
  std::printf(
      "Cost: %.3f s of CPU a million points on rough terrain, %.3f s on smooth (%.1f x "
      "the points)\n",
      perMillion(whole), perMillion(smooth),
      static_cast<double>(whole.points) / static_cast<double>(smooth.points));
  // The speed is their time over ours, the memory ours over theirs, so a good result is a large
  // first number and a small second one.
  std::printf(
      "Box: %.1f x faster than gdal_contour -p (aim: 100); peak memory %.2f of its "
      "(aim: under 0.5); whole file %ld MB (aim: under 512)\n",
      contour.run.seconds / boxed.run.seconds,
      static_cast<double>(boxed.run.peakResidentKiB) /
          static_cast<double>(contour.run.peakResidentKiB),
      whole.run.peakResidentKiB / 1024);
  // The aims are only printed; missing one does not change the exit status.
  return 0;
}
