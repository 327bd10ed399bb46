// Tiles per second of globetile-convert over a large batch for one worker and
// for several, its peak memory for the batch against one tile, and, given a
// reference build, whether both builds write the same bytes for thousands of
// tiles of every kind, band and option, and how fast the reference is.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

namespace {

using namespace globetile::bench;
namespace fs = std::filesystem;

constexpr int kTileCount = 2000;
constexpr int kCheckTileCount = 3000;
constexpr int kRepetitions = 3;
constexpr unsigned kScalingLimit = 8;
constexpr double kScalingAim = 0.7;

const char* const kKinds[] = {".AVG", ".MIN", ".MAX", ".SW"};

std::string TileName(int longitude, int latitude, const char* kind) {
  std::ostringstream name;
  name << (longitude < 0 ? 'W' : 'E') << std::setfill('0') << std::setw(3) << std::abs(longitude)
       << (latitude < 0 ? 'S' : 'N') << std::setw(2) << std::abs(latitude) << kind;
  return name.str();
}

// Distinct squares, all four kinds and every latitude band; a twentieth of each
// row is land, so the output stays modest.
std::vector<std::string> WriteBatch(const fs::path& folder) {
  std::vector<std::string> names;
  for (int i = 0; names.size() < kTileCount; ++i) {
    names.push_back(TileName(i / 90, i % 90, kKinds[i % 4]));
    WriteTerrainTile(folder / names.back(), 0.05);
  }
  return names;
}

// Squares all over the earth, both hemispheres and every band's edges, of
// every kind, with rows of every sort (see WriteVariedTile); some files are
// short and some long.
void WriteCheckSet(const fs::path& folder) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> longitude(-180, 179);
  std::uniform_int_distribution<int> latitude(-90, 89);
  for (int i = 0; i < kCheckTileCount; ++i) {
    const std::string name = TileName(longitude(random), latitude(random), kKinds[i % 4]);
    const double lengthShare = i % 50 == 0 ? 0.7 : i % 50 == 1 ? 1.01 : 1.0;
    WriteVariedTile(folder / name, static_cast<std::uint32_t>(random()), lengthShare);
  }
}

std::vector<std::string> ToolCommand(const std::string& tool, unsigned workers,
                                     const fs::path& output,
                                     const std::vector<std::string>& arguments) {
  std::vector<std::string> command{tool, "-q",           "-j", std::to_string(workers),
                                   "-o", output.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

ChildRun Convert(const std::string& tool, unsigned workers, const fs::path& output,
                 const std::vector<std::string>& arguments) {
  fs::remove_all(output);
  fs::create_directory(output);
  const ChildRun run = RunChild(ToolCommand(tool, workers, output, arguments));
  if (run.exitStatus != 0)
    std::fprintf(stderr, "%s exited with %d\n", tool.c_str(), run.exitStatus);
  return run;
}

// Converts the check set with both builds under each set of options and
// compares every file; true when all are the same.
bool CheckAgainstReference(const std::string& reference, const ScratchFolder& scratch,
                           unsigned workers) {
  const fs::path tiles = scratch.Subfolder("check-tiles");
  WriteCheckSet(tiles);
  const std::vector<std::vector<std::string>> optionSets{{}, {"--all-values"}, {"--fuse"}};
  bool same = true;
  for (const std::vector<std::string>& options : optionSets) {
    std::vector<std::string> arguments = options;
    arguments.push_back(tiles.string());
    const fs::path ours = scratch.Path() / "check-ours";
    const fs::path theirs = scratch.Path() / "check-reference";
    Convert(GLOBETILE_CONVERT_PATH, workers, ours, arguments);
    Convert(reference, workers, theirs, arguments);
    const FolderComparison comparison = CompareFolders(ours, theirs);
    std::printf(
        "  check against the reference, options \"%s\": %zu files (%ju bytes) compared,"
        " %zu differ, %zu in one folder only\n",
        options.empty() ? "" : options.front().c_str(), comparison.compared, FolderBytes(ours),
        comparison.differing, comparison.onlyInOne);
    same = same && comparison.Same();
    fs::remove_all(ours);
    fs::remove_all(theirs);
  }
  fs::remove_all(tiles);
  return same;
}

std::vector<unsigned> WorkerCounts(unsigned cores) {
  std::vector<unsigned> counts;
  for (unsigned count = 1; count <= std::min(cores, kScalingLimit); count *= 2) {
    counts.push_back(count);
  }
  if (counts.back() != cores) counts.push_back(cores);
  return counts;
}

struct Timings {
  std::vector<std::vector<double>> seconds;  // by worker count
  std::vector<std::vector<double>> cpuSeconds;
  long peakResidentKiB = 0;  // of the largest worker count
};

// Repetitions interleave the builds and worker counts so that a noisy
// moment of the shared machine touches them all alike.
std::vector<Timings> TimeBatches(const std::vector<std::string>& tools,
                                 const std::vector<unsigned>& workerCounts, const fs::path& output,
                                 const std::vector<std::string>& batch) {
  std::vector<Timings> timings(tools.size());
  for (Timings& timing : timings) {
    timing.seconds.resize(workerCounts.size());
    timing.cpuSeconds.resize(workerCounts.size());
  }
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    for (std::size_t w = 0; w < workerCounts.size(); ++w) {
      for (std::size_t t = 0; t < tools.size(); ++t) {
        const ChildRun run = Convert(tools[t], workerCounts[w], output, batch);
        timings[t].seconds[w].push_back(run.seconds);
        timings[t].cpuSeconds[w].push_back(run.cpuSeconds);
        if (w + 1 == workerCounts.size()) {
          timings[t].peakResidentKiB = std::max(timings[t].peakResidentKiB, run.peakResidentKiB);
        }
      }
    }
  }
  return timings;
}

// CPU time that grows with the workers shows work slowed down by sharing
// (caches, memory, kernel locks), not a lack of parallelism.
void PrintTimings(const char* label, const Timings& timings,
                  const std::vector<unsigned>& workerCounts) {
  std::printf("  %s:\n", label);
  const double oneWorker = Median(timings.seconds[0]);
  const double oneWorkerCpu = Median(timings.cpuSeconds[0]);
  double slowest = 0;
  bool neverSlower = true;
  for (std::size_t w = 0; w < workerCounts.size(); ++w) {
    const double median = Median(timings.seconds[w]);
    const double speedUp = oneWorker / median;
    const double tilesPerSecond = kTileCount / median;
    neverSlower = neverSlower && tilesPerSecond >= slowest;
    slowest = std::max(slowest, tilesPerSecond);
    std::printf(
        "    -j %-3u %8.0f tiles/s  speed-up %5.2f  (%.2f x workers)  CPU time %.2f x that"
        " of -j 1\n",
        workerCounts[w], tilesPerSecond, speedUp, speedUp / workerCounts[w],
        Median(timings.cpuSeconds[w]) / oneWorkerCpu);
  }
  std::printf(
      "    (aim: speed-up at least %.1f x workers up to %u; no worker count slower than a"
      " smaller one: %s)\n",
      kScalingAim, kScalingLimit, neverSlower ? "holds" : "fails");
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  if (!arguments.referenceTool.empty() &&
      !CheckAgainstReference(arguments.referenceTool, scratch, cores)) {
    std::fprintf(stderr, "this build and the reference wrote different files\n");
    return 1;
  }

  const fs::path tiles = scratch.Subfolder("tiles");
  const fs::path output = scratch.Path() / "output";
  const std::vector<std::string> names = WriteBatch(tiles);
  const std::vector<std::string> batch{tiles.string()};
  const std::vector<std::string> single{(tiles / names.front()).string()};
  std::vector<std::string> tools{GLOBETILE_CONVERT_PATH};
  if (!arguments.referenceTool.empty()) tools.push_back(arguments.referenceTool);
  const std::vector<unsigned> workerCounts = WorkerCounts(cores);

  Convert(GLOBETILE_CONVERT_PATH, cores, output, batch);  // warm the page cache
  std::printf(
      "%d tiles of all kinds and bands, %ju bytes written per run, in %s; %u cores;"
      " medians of %d runs\n",
      kTileCount, FolderBytes(output), arguments.scratchParent.c_str(), cores, kRepetitions);
  const std::vector<Timings> timings = TimeBatches(tools, workerCounts, output, batch);
  PrintTimings("this build", timings[0], workerCounts);
  if (tools.size() > 1) PrintTimings("reference", timings[1], workerCounts);

  long singlePeakKiB = 0;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    singlePeakKiB = std::max(
        singlePeakKiB, Convert(GLOBETILE_CONVERT_PATH, cores, output, single).peakResidentKiB);
  }
  std::printf(
      "  peak resident memory: %ld KiB for one tile, %ld KiB for %d tiles with -j %u;"
      " difference %.1f MB (aim: within 20 MB)\n",
      singlePeakKiB, timings[0].peakResidentKiB, kTileCount, cores,
      static_cast<double>(timings[0].peakResidentKiB - singlePeakKiB) / 1024.0);
  fs::remove_all(output);
  return 0;
}
