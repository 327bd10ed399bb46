// Tiles per second of globetile-convert over a large batch for one worker and
// for several, and its peak memory for the batch against one tile.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

using namespace globetile::bench;
namespace fs = std::filesystem;

constexpr int kTileCount = 2000;
constexpr int kRepetitions = 3;
constexpr unsigned kScalingLimit = 8;

// Distinct squares, all four kinds and every latitude band; a twentieth of each
// row is land, so the output stays modest.
std::vector<std::string> WriteBatch(const fs::path& folder) {
  const char* kinds[] = {".AVG", ".MIN", ".MAX", ".SW"};
  std::vector<std::string> names;
  for (int i = 0; names.size() < kTileCount; ++i) {
    const int latitude = i % 90;
    const int longitude = i / 90;
    std::ostringstream name;
    name << 'E' << std::setfill('0') << std::setw(3) << longitude << 'N' << std::setw(2) << latitude
         << kinds[i % 4];
    names.push_back(name.str());
    WriteTerrainTile(folder / names.back(), 0.05);
  }
  return names;
}

std::vector<std::string> ToolCommand(unsigned workers, const fs::path& output,
                                     const std::vector<std::string>& inputs) {
  std::vector<std::string> command{GLOBETILE_CONVERT_PATH,  "-q", "-j",
                                   std::to_string(workers), "-o", output.string()};
  command.insert(command.end(), inputs.begin(), inputs.end());
  return command;
}

ChildRun Convert(unsigned workers, const fs::path& output, const std::vector<std::string>& inputs) {
  fs::remove_all(output);
  fs::create_directory(output);
  const ChildRun run = RunChild(ToolCommand(workers, output, inputs));
  if (run.exitStatus != 0)
    std::fprintf(stderr, "globetile-convert exited with %d\n", run.exitStatus);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const ScratchFolder scratch(ScratchParent(argc, argv));
  const fs::path tiles = scratch.Subfolder("tiles");
  const fs::path output = scratch.Subfolder("output");
  const std::vector<std::string> names = WriteBatch(tiles);
  const std::vector<std::string> batch{tiles.string()};
  const std::vector<std::string> single{(tiles / names.front()).string()};

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<unsigned> workerCounts{1, std::min(cores, kScalingLimit), cores};
  workerCounts.erase(std::unique(workerCounts.begin(), workerCounts.end()), workerCounts.end());

  Convert(cores, output, batch);  // warm the page cache
  std::printf("%d tiles of all kinds and bands, %ju bytes written per run; %u cores\n", kTileCount,
              FolderBytes(output), cores);
  // Repetitions interleave the worker counts so that a noisy moment of the
  // shared machine touches them all alike.
  std::vector<std::vector<double>> seconds(workerCounts.size());
  std::vector<std::vector<double>> cpuSeconds(workerCounts.size());
  long batchPeakKiB = 0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    for (std::size_t i = 0; i < workerCounts.size(); ++i) {
      const ChildRun run = Convert(workerCounts[i], output, batch);
      seconds[i].push_back(run.seconds);
      cpuSeconds[i].push_back(run.cpuSeconds);
      if (workerCounts[i] == cores) batchPeakKiB = std::max(batchPeakKiB, run.peakResidentKiB);
    }
  }
  // CPU time that grows with the workers shows work slowed down by sharing
  // (caches, memory, kernel locks), not a lack of parallelism.
  const double oneWorker = Median(seconds[0]);
  const double oneWorkerCpu = Median(cpuSeconds[0]);
  for (std::size_t i = 0; i < workerCounts.size(); ++i) {
    const double median = Median(seconds[i]);
    const double speedUp = oneWorker / median;
    std::printf(
        "  -j %-3u %8.0f tiles/s  speed-up %5.2f  (%.2f x workers; aim 0.7 up to %u)"
        "  CPU time %.2f x that of -j 1\n",
        workerCounts[i], kTileCount / median, speedUp, speedUp / workerCounts[i], kScalingLimit,
        Median(cpuSeconds[i]) / oneWorkerCpu);
  }

  long singlePeakKiB = 0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    singlePeakKiB = std::max(singlePeakKiB, Convert(cores, output, single).peakResidentKiB);
  }
  std::printf(
      "  peak resident memory: %ld KiB for one tile, %ld KiB for %d tiles with -j %u;"
      " difference %.1f MB (aim: within 20 MB)\n",
      singlePeakKiB, batchPeakKiB, kTileCount, cores,
      static_cast<double>(batchPeakKiB - singlePeakKiB) / 1024.0);
  return 0;
}
