// --contours against gdal_contour -i 100 in the same run, on one whole
// synthetic GLOBE 1.0 file (g10g, 10800 x 6000): the smooth synthetic
// terrain of the other benchmarks, and the same with rough noise on the
// land and patches of ocean inland; GDAL reads the raw file through an
// EHdr header, the ocean as nodata, and writes MIF as we do. Wall-clock
// time, its ratio, peak memory and the bytes written, for each.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/files/little_endian.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_cut.h"
#include "synthetic_terrain.h"

namespace {

using namespace globetile::bench;
namespace fs = std::filesystem;

// Up to ±`metres` of noise from cell to cell, drawn from the cell's place.
std::int16_t Noise(int row, int column, std::uint32_t metres) {
  std::uint32_t hash =
      static_cast<std::uint32_t>(row) * 73856093U ^ static_cast<std::uint32_t>(column) * 19349663U;
  hash ^= hash >> 13;
  hash *= 0x5bd1e995U;
  hash ^= hash >> 15;
  return static_cast<std::int16_t>(static_cast<int>(hash % (2U * metres + 1)) -
                                   static_cast<int>(metres));
}

fs::path WriteFile(const fs::path& folder, bool rough) {
  const globetile::Globe10FileName file = globetile::ReadGlobe10FileName("g10g").name;
  const Terrain terrain(file);
  const fs::path path = folder / "g10g";
  std::ofstream out(path, std::ios::binary);
  std::vector<std::int16_t> values(globetile::kGlobe10Columns);
  for (int row = 0; row < file.rowCount; ++row) {
    terrain.FillRow(row, values);
    for (int column = 0; rough && column < globetile::kGlobe10Columns; ++column) {
      std::int16_t& value = values[static_cast<std::size_t>(column)];
      if (value == globetile::kGlobe10Ocean) continue;
      // Lakes a few cells across, one square in 40.
      if ((row / 7 * 31 + column / 9 * 17) % 40 == 0) {
        value = globetile::kGlobe10Ocean;
        continue;
      }
      value = static_cast<std::int16_t>(std::max(1, value + Noise(row, column, 60U)));
    }
    const std::string bytes = globetile::LittleEndianBytes(values);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::ofstream header(folder / "g10g.hdr");
  header << "BYTEORDER I\nLAYOUT BIL\nNROWS " << file.rowCount
         << "\nNCOLS 10800\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\n"
            "ULXMAP 0.004166666666666667\nULYMAP 49.99583333333333\n"
            "XDIM 0.008333333333333333\nYDIM 0.008333333333333333\nNODATA -500\n";
  if (!out.flush() || !header.flush()) throw std::runtime_error("cannot write " + path.string());
  return path;
}

struct Measured {
  ChildRun run;
  std::uintmax_t bytes = 0;
};

Measured Measure(const std::vector<std::string>& command, const fs::path& output) {
  fs::remove_all(output);
  fs::create_directory(output);
  Measured measured{RunChild(command), 0};
  if (measured.run.exitStatus != 0) throw std::runtime_error(command[0] + " failed");
  measured.bytes = FolderBytes(output);
  fs::remove_all(output);
  return measured;
}

void Print(const char* label, const Measured& measured, const Measured& gdal) {
  std::printf("  %-34s %7.2f s  %6.1f x faster  peak %6.1f MB  wrote %6.0f MB\n", label,
              measured.run.seconds, gdal.run.seconds / measured.run.seconds,
              static_cast<double>(measured.run.peakResidentKiB) / 1024.0,
              static_cast<double>(measured.bytes) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  // Four workers at most: the machines it runs on are shared.
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (const bool rough : {false, true}) {
    const ScratchFolder scratch(arguments.scratchParent);
    const fs::path input = scratch.Subfolder("input");
    const fs::path file = WriteFile(input, rough);
    const fs::path output = scratch.Path() / "output";
    const Measured gdal =
        Measure({"gdal_contour", "-q", "-i", "100", "-a", "Level", "-f", "MapInfo File", "-dsco",
                 "FORMAT=MIF", file.string(), (output / "gdal.mif").string()},
                output);
    const std::vector<std::string> ours{GLOBETILE_CONVERT_PATH, "-q", "--contours",   "-j",
                                        std::to_string(cores),  "-o", output.string()};
    std::vector<std::string> merged = ours;
    merged.insert(merged.end(), {"--merge", "all", file.string()});
    std::vector<std::string> squares = ours;
    squares.push_back(file.string());
    std::vector<std::string> oneWorker = merged;
    oneWorker[4] = "1";
    const Measured whole = Measure(merged, output);
    const Measured single = Measure(oneWorker, output);
    const Measured perSquare = Measure(squares, output);
    std::printf("g10g, %s terrain, levels every 100 m, -j %u:\n", rough ? "rough" : "smooth",
                cores);
    std::printf("  %-34s %7.2f s  %15s  peak %6.1f MB  wrote %6.0f MB\n", "gdal_contour -i 100",
                gdal.run.seconds, "", static_cast<double>(gdal.run.peakResidentKiB) / 1024.0,
                static_cast<double>(gdal.bytes) / 1e6);
    Print("--contours --merge all", whole, gdal);
    Print("--contours --merge all -j 1", single, gdal);
    Print("--contours (a pair a square)", perSquare, gdal);
  }
  return 0;
}
