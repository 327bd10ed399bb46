// How long one conversion takes next to copying the pair it writes: the
// conversion formats every number, the copy only moves the same bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "mif/output_names.h"
#include "pass/conversion_pass.h"
#include "selection/tile_name_rules.h"

namespace {

using namespace globetile;
using namespace globetile::bench;
namespace fs = std::filesystem;

constexpr int kRepetitions = 41;
constexpr const char* kTileName = "E010N45.AVG";

double TimePass(const ConversionSettings& prepared, const OutputNames& names) {
  ConversionSettings settings = prepared;
  const auto start = std::chrono::steady_clock::now();
  const ConversionReport report =
      ConversionPass(settings, names.mifFileName, names.midFileName, StatusHook());
  const double seconds = SecondsSince(start);
  if (!report.completed) std::fprintf(stderr, "conversion failed: %s\n", report.failure.c_str());
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder scratch(ScratchParent(argc, argv));
  const fs::path tiles = scratch.Subfolder("tiles");
  const fs::path output = scratch.Subfolder("output");
  const fs::path copies = scratch.Subfolder("copies");
  WriteTerrainTile(tiles / kTileName, 1.0);

  // Band 1, unfused, above sea level only: every one of the 14400 cells is land.
  ConversionSettings settings;
  ParseTileFileName(kTileName, settings);
  settings.aboveSeaLevelOnly = 1;
  settings.sourceDirectory = tiles.string();
  settings.destinationDirectory = output.string();
  const OutputNames names = DeriveOutputNames(kTileName);
  const std::vector<std::string> copyCommand{"cp", (output / names.mifFileName).string(),
                                             (output / names.midFileName).string(),
                                             copies.string()};
  const std::vector<std::string> toolCommand{
      GLOBETILE_CONVERT_PATH, "-q", "-j", "1", "-o", output.string(), (tiles / kTileName).string()};

  TimePass(settings, names);  // warm the caches and create the pair
  RunChild(copyCommand);
  std::vector<double> passSeconds, copySeconds, toolSeconds;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    passSeconds.push_back(TimePass(settings, names));
    copySeconds.push_back(RunChild(copyCommand).seconds);
    toolSeconds.push_back(RunChild(toolCommand).seconds);
  }

  const auto pairBytes =
      fs::file_size(output / names.mifFileName) + fs::file_size(output / names.midFileName);
  const double pass = Median(passSeconds);
  const double copy = Median(copySeconds);
  const double tool = Median(toolSeconds);
  std::printf("band-1 AVG tile, unfused, 14400 objects, pair of %ju bytes; medians of %d runs\n",
              static_cast<std::uintmax_t>(pairBytes), kRepetitions);
  std::printf("  ConversionPass            %8.3f ms\n", pass * 1e3);
  std::printf("  cp of the pair            %8.3f ms\n", copy * 1e3);
  std::printf("  globetile-convert process %8.3f ms\n", tool * 1e3);
  std::printf("  ConversionPass / cp       %8.2f   (aim: at most 3)\n", pass / copy);
  std::printf("  process / cp              %8.2f\n", tool / copy);
  return 0;
}
