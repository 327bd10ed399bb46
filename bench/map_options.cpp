// What the map's options cost: globetile-convert over four whole synthetic
// GLOBE 1.0 files, one per latitude row (c10g, g10g, k10g, o10g, 0 to 90
// east), with --sync, each way against the plain run of the same files
// measured in the same round: --merge, --palette, --skip-missing (against
// --fuse), --preview and --merge --preview; with the peak memory of each.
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
#include "synthetic_terrain.h"

namespace {

using namespace globetile::bench;
namespace fs = std::filesystem;

constexpr int kRepetitions = 3;
constexpr const char* kFileNames[] = {"c10g", "g10g", "k10g", "o10g"};

fs::path WriteFile(const fs::path& folder, const char* name) {
  const globetile::Globe10FileName file = globetile::ReadGlobe10FileName(name).name;
  const Terrain terrain(file);
  const fs::path path = folder / name;
  std::ofstream out(path, std::ios::binary);
  std::vector<std::int16_t> values(globetile::kGlobe10Columns);
  for (int row = 0; row < file.rowCount; ++row) {
    terrain.FillRow(row, values);
    const std::string bytes = globetile::LittleEndianBytes(values);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  return path;
}

// A way, and the way it is measured against.
struct Way {
  std::string label;
  std::vector<std::string> options;
  std::size_t baseline;  // index of the way it is measured against
  double aim;            // at most this many times the baseline
};

struct Measured {
  std::vector<double> seconds;
  long peakKiB = 0;
  std::uintmax_t bytes = 0;
};

Measured& Take(Measured& measured, const ChildRun& run, const fs::path& output) {
  if (run.exitStatus != 0) throw std::runtime_error("globetile-convert failed");
  measured.seconds.push_back(run.seconds);
  measured.peakKiB = std::max(measured.peakKiB, run.peakResidentKiB);
  measured.bytes = FolderBytes(output);
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const fs::path input = scratch.Subfolder("input");
  std::vector<std::string> files;
  for (const char* name : kFileNames) files.push_back(WriteFile(input, name).string());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  const std::vector<Way> ways{
      {"plain", {}, 0, 1},
      {"--merge", {"--merge", "all"}, 0, 1.2},
      {"--palette hypsometric", {"--palette", "hypsometric"}, 0, 1.1},
      {"--preview", {"--preview"}, 0, 1.3},
      {"--merge --preview", {"--merge", "all", "--preview"}, 0, 3},
      {"--fuse", {"--fuse"}, 5, 1},
      {"--fuse --skip-missing", {"--fuse", "--skip-missing"}, 5, 1.1},
  };
  std::vector<Measured> measured(ways.size());
  const fs::path output = scratch.Path() / "output";
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    for (std::size_t i = 0; i < ways.size(); ++i) {
      fs::remove_all(output);
      fs::create_directory(output);
      std::vector<std::string> command{GLOBETILE_CONVERT_PATH, "-q", "--sync",       "-j",
                                       std::to_string(cores),  "-o", output.string()};
      command.insert(command.end(), ways[i].options.begin(), ways[i].options.end());
      command.insert(command.end(), files.begin(), files.end());
      Take(measured[i], RunChild(command), output);
    }
  }
  fs::remove_all(output);
  std::printf("Four whole GLOBE 1.0 files (%s), -j %u, --sync; medians of %d:\n",
              "c10g g10g k10g o10g", cores, kRepetitions);
  for (std::size_t i = 0; i < ways.size(); ++i) {
    const double seconds = Median(measured[i].seconds);
    const double baseline = Median(measured[ways[i].baseline].seconds);
    std::printf("  %-24s %7.2f s  %5.2f x %-8s (aim %.1f x)  peak %6.1f MB  wrote %7.0f MB\n",
                ways[i].label.c_str(), seconds, seconds / baseline,
                ways[ways[i].baseline].label.c_str(), ways[i].aim,
                static_cast<double>(measured[i].peakKiB) / 1024.0,
                static_cast<double>(measured[i].bytes) / 1e6);
  }
  return 0;
}
