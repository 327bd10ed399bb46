// How much longer globetile-convert takes to convert the squares of a GLOBE 1.0
// file straight from the file (gzip-compressed or plain) than to convert the
// same squares cut into tiles beforehand, for a region and for the whole file;
// its peak memory for the whole compressed file; and whether both ways give
// the same pairs. Given a reference build, its conversion straight from the
// .gz is timed beside them and checked against them too.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/files/little_endian.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/globe10_reader.h"
#include "engine/globe10/square_cut.h"
#include "engine/tile/square.h"
#include "synthetic_terrain.h"

namespace {

using namespace globetile::bench;
using globetile::Globe10Band;
using globetile::Globe10FileName;
using globetile::Globe10Reader;
using globetile::kGlobe10Columns;
using globetile::kGlobe10RowsPerDegree;
namespace fs = std::filesystem;

// 6000 rows, all of latitude band 1, where a square has the most cells.
constexpr const char* kGlobe10Name = "g10g";
constexpr int kRegionSide = 10;  // squares
constexpr int kRegionRepetitions = 5;
constexpr int kWholeFileRepetitions = 3;
constexpr unsigned kWholeFileWorkers = 8;
// The whole file's output must leave this share of the scratch folder's free
// room, or the whole-file runs fuse (which writes far less).
constexpr double kWholeFileRoomShare = 0.25;

// A box of squares, side × side, by its south-west corner.
struct SquareRegion {
  int west = 0;
  int south = 0;
  int side = 0;

  std::string Text() const {
    return globetile::SquareName({west, south}) + ":" +
           globetile::SquareName({west + side - 1, south + side - 1});
  }
  bool Holds(const Globe10FileName& file, int row, int column) const {
    const int latitude = file.NorthLatitude() - row / kGlobe10RowsPerDegree - 1;
    const int longitude = file.westLongitude + column / kGlobe10RowsPerDegree;
    return latitude >= south && latitude < south + side && longitude >= west &&
           longitude < west + side;
  }
};

SquareRegion MiddleRegion(const Globe10FileName& file, int side) {
  return {(file.westLongitude + file.EastLongitude()) / 2 - side / 2,
          (file.southLatitude + file.NorthLatitude()) / 2 - side / 2, side};
}

class GzipFile {
 public:
  // Mode "wb" without a level writes at zlib's default, 6, as gzip does.
  GzipFile(const fs::path& path, const char* mode) : file_(gzopen(path.c_str(), mode)) {
    if (file_ == nullptr) throw std::runtime_error("cannot open " + path.string());
  }
  ~GzipFile() {
    if (file_ != nullptr) gzclose(file_);
  }
  GzipFile(const GzipFile&) = delete;
  GzipFile& operator=(const GzipFile&) = delete;

  void Write(std::span<const char> bytes) {
    if (gzwrite(file_, bytes.data(), static_cast<unsigned>(bytes.size())) == 0) {
      throw std::runtime_error("gzwrite failed");
    }
  }
  void Close() {
    const int status = gzclose(file_);
    file_ = nullptr;
    if (status != Z_OK) throw std::runtime_error("gzclose failed");
  }

 private:
  gzFile file_;
};

struct LandCells {
  std::uint64_t file = 0;
  std::uint64_t region = 0;
};

// Writes the file plain and gzip-compressed at once, a row at a time.
LandCells WriteSyntheticGlobe10(const Globe10FileName& file, const SquareRegion& region,
                                const fs::path& plainPath, const fs::path& gzipPath) {
  const Terrain terrain(file);
  std::ofstream plain(plainPath, std::ios::binary);
  GzipFile gzip(gzipPath, "wb");
  std::vector<std::int16_t> values(kGlobe10Columns);
  LandCells land;
  for (int row = 0; row < file.rowCount; ++row) {
    terrain.FillRow(row, values);
    for (int column = 0; column < kGlobe10Columns; ++column) {
      if (values[static_cast<std::size_t>(column)] == globetile::kGlobe10Ocean) continue;
      ++land.file;
      if (region.Holds(file, row, column)) ++land.region;
    }
    const std::string bytes = globetile::LittleEndianBytes(values);
    plain.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    gzip.Write(bytes);
  }
  gzip.Close();
  if (!plain.flush()) throw std::runtime_error("cannot write " + plainPath.string());
  return land;
}

std::string CommandText(const std::vector<std::string>& command) {
  std::string text;
  for (const std::string& word : command) text += (text.empty() ? "" : " ") + word;
  return text;
}

// Runs a tool into a fresh, empty `output`; a failure ends the benchmark, since
// its figures would mean nothing.
ChildRun RunTool(const std::string& tool, unsigned workers, const fs::path& output,
                 const std::vector<std::string>& arguments) {
  fs::remove_all(output);
  fs::create_directory(output);
  std::vector<std::string> command{tool, "-q",           "-j", std::to_string(workers),
                                   "-o", output.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ChildRun run = RunChild(command);
  if (run.exitStatus != 0) {
    throw std::runtime_error(CommandText(command) + " exited with " +
                             std::to_string(run.exitStatus));
  }
  return run;
}

// One way to convert the same squares: the arguments after "-o DIR", and
// which build's globetile-convert takes them.
struct Way {
  std::string label;
  std::vector<std::string> arguments;
  std::string tool = GLOBETILE_CONVERT_PATH;
};

// With a reference build, its conversion straight from the .gz joins the
// ways, before the last (the reference of the ratios).
void AddReferenceWay(std::vector<Way>& ways, const std::string& referenceTool) {
  if (referenceTool.empty()) return;
  Way reference = ways.front();
  reference.label = "reference from .gz";
  reference.tool = referenceTool;
  ways.insert(ways.end() - 1, reference);
}

struct Timing {
  std::vector<double> seconds;
  std::vector<double> cpuSeconds;
  long peakResidentKiB = 0;
  std::uintmax_t outputBytes = 0;  // of the last run

  void Add(const ChildRun& run) {
    seconds.push_back(run.seconds);
    cpuSeconds.push_back(run.cpuSeconds);
    peakResidentKiB = std::max(peakResidentKiB, run.peakResidentKiB);
  }
};

// timings[w][i] for workerCounts[w] and ways[i]. Repetitions interleave the
// ways and worker counts so that a noisy moment of the shared machine touches
// them all alike.
std::vector<std::vector<Timing>> TimeInterleaved(const std::vector<Way>& ways,
                                                 const std::vector<unsigned>& workerCounts,
                                                 int repetitions, const fs::path& output) {
  std::vector<std::vector<Timing>> timings(workerCounts.size(), std::vector<Timing>(ways.size()));
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    for (std::size_t w = 0; w < workerCounts.size(); ++w) {
      for (std::size_t i = 0; i < ways.size(); ++i) {
        timings[w][i].Add(RunTool(ways[i].tool, workerCounts[w], output, ways[i].arguments));
        timings[w][i].outputBytes = FolderBytes(output);
      }
    }
  }
  fs::remove_all(output);
  return timings;
}

// What no reader of a gzip stream escapes, one thread at a time: the
// reader's inflating every band from the file's north edge down to
// `southLatitude`, the trailer's check included once it reaches the end.
double InflateSeconds(const fs::path& gzipPath, const Globe10FileName& file, int southLatitude) {
  Globe10FileName compressed = file;
  compressed.compressed = true;
  const auto start = std::chrono::steady_clock::now();
  Globe10Reader reader(gzipPath.string(), compressed);
  Globe10Band band;
  for (int south = file.NorthLatitude() - 1; south >= southLatitude; --south) {
    if (!reader.ReadBand(south, band)) throw std::runtime_error(reader.Error());
  }
  return SecondsSince(start);
}

// Converting the region from the .gz cannot take less than inflating down to
// its south edge; inflating the rest of the file is work the region does not
// need.
void PrintInflateTimes(const fs::path& gzipPath, const Globe10FileName& file,
                       const SquareRegion& region) {
  std::vector<double> toRegion;
  std::vector<double> toEnd;
  for (int repetition = 0; repetition < kRegionRepetitions; ++repetition) {
    toRegion.push_back(InflateSeconds(gzipPath, file, region.south));
    toEnd.push_back(InflateSeconds(gzipPath, file, file.southLatitude));
  }
  std::printf(
      "  the reader alone, inflating %s in-process, one thread: %.3f s down to the region's"
      " south edge, %.3f s for the whole file\n",
      gzipPath.filename().c_str(), Median(toRegion), Median(toEnd));
}

double Megabytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }

// The last way is the reference of the ratios.
void PrintTimings(const std::vector<Way>& ways, const std::vector<unsigned>& workerCounts,
                  const std::vector<std::vector<Timing>>& timings) {
  for (std::size_t w = 0; w < workerCounts.size(); ++w) {
    const double reference = Median(timings[w].back().seconds);
    for (std::size_t i = 0; i < ways.size(); ++i) {
      const Timing& timing = timings[w][i];
      const double seconds = Median(timing.seconds);
      std::printf(
          "  -j %-3u %-20s %7.3f s  CPU %7.3f s  %5.2f x %s  peak %6.1f MB  wrote %.0f MB\n",
          workerCounts[w], ways[i].label.c_str(), seconds, Median(timing.cpuSeconds),
          seconds / reference, ways.back().label.c_str(),
          static_cast<double>(timing.peakResidentKiB) / 1024.0, Megabytes(timing.outputBytes));
    }
  }
}

// Converts the squares each way and compares every pair with those converted
// from the cut tiles (the last way); any difference ends the benchmark. Returns
// the bytes of one conversion's output.
std::uintmax_t CheckSamePairs(const std::vector<Way>& ways, unsigned workers,
                              const ScratchFolder& scratch) {
  const fs::path reference = scratch.Path() / "reference";
  const fs::path candidate = scratch.Path() / "candidate";
  RunTool(ways.back().tool, workers, reference, ways.back().arguments);
  const std::uintmax_t outputBytes = FolderBytes(reference);
  bool same = true;
  for (std::size_t i = 0; i + 1 < ways.size(); ++i) {
    RunTool(ways[i].tool, workers, candidate, ways[i].arguments);
    const FolderComparison comparison = CompareFolders(candidate, reference);
    std::printf(
        "  check %-22s against %s: %zu files compared, %zu differ, %zu in one folder only\n",
        ways[i].label.c_str(), ways.back().label.c_str(), comparison.compared, comparison.differing,
        comparison.onlyInOne);
    same = same && comparison.Same();
  }
  fs::remove_all(candidate);
  fs::remove_all(reference);
  if (!same)
    throw std::runtime_error(
        "pairs converted straight from the GLOBE 1.0 file differ from those of the cut tiles");
  return outputBytes;
}

std::vector<std::string> CutTiles(const fs::path& tiles, unsigned workers,
                                  std::vector<std::string> arguments) {
  const ChildRun run = RunTool(GLOBETILE_CUT_PATH, workers, tiles, arguments);
  std::printf("  cut %zu tiles (%ju bytes) with globetile-cut beforehand in %.2f s\n",
              FileNames(tiles).size(), FolderBytes(tiles), run.seconds);
  return {tiles.string()};
}

// Unfused, every land cell of latitude band 1 becomes one object, so the
// region's output per land cell scales to the whole file.
std::uintmax_t EstimatedWholeFileOutput(std::uintmax_t regionOutputBytes, const LandCells& land) {
  return static_cast<std::uintmax_t>(static_cast<double>(regionOutputBytes) *
                                     static_cast<double>(land.file) /
                                     static_cast<double>(land.region));
}

void PrintSyntheticFile(const fs::path& plain, const fs::path& gzip, const Globe10FileName& file,
                        const SquareRegion& region, const LandCells& land) {
  const double cells = static_cast<double>(file.rowCount) * kGlobe10Columns;
  const double regionCells = std::pow(region.side * kGlobe10RowsPerDegree, 2);
  std::printf(
      "%s: %.1f MB plain, %.1f MB gzip-compressed (level 6); land %.1f %% of the file,"
      " %.1f %% of the region %s\n",
      plain.filename().c_str(), Megabytes(fs::file_size(plain)), Megabytes(fs::file_size(gzip)),
      100.0 * static_cast<double>(land.file) / cells,
      100.0 * static_cast<double>(land.region) / regionCells, region.Text().c_str());
}

// Returns the bytes of the region's pairs.
std::uintmax_t MeasureRegion(const ScratchFolder& scratch, const SquareRegion& region,
                             const fs::path& plain, const fs::path& gzip, unsigned cores,
                             const std::string& referenceTool) {
  std::printf("Region %s, %d x %d squares, unfused:\n", region.Text().c_str(), region.side,
              region.side);
  std::vector<Way> ways{
      {"straight from .gz", {"--squares", region.Text(), gzip.string()}},
      {"straight from plain", {"--squares", region.Text(), plain.string()}},
      {"pre-cut tiles", CutTiles(scratch.Path() / "region-tiles", cores,
                                 {"--squares", region.Text(), gzip.string()})},
  };
  AddReferenceWay(ways, referenceTool);
  const std::uintmax_t outputBytes = CheckSamePairs(ways, cores, scratch);
  std::vector<unsigned> workerCounts{2, cores};
  workerCounts.erase(std::unique(workerCounts.begin(), workerCounts.end()), workerCounts.end());
  std::printf("  times are medians of %d (aim: straight from .gz at most 1.15 x pre-cut)\n",
              kRegionRepetitions);
  PrintTimings(ways, workerCounts,
               TimeInterleaved(ways, workerCounts, kRegionRepetitions, scratch.Path() / "output"));
  return outputBytes;
}

// The whole file's output is large: on a small scratch folder (/dev/shm) it is
// fused rather than left to fill the folder.
void MeasureWholeFile(const ScratchFolder& scratch, const fs::path& gzip,
                      std::uintmax_t unfusedBytes, unsigned cores,
                      const std::string& referenceTool) {
  const bool roomy = static_cast<double>(unfusedBytes) <
                     kWholeFileRoomShare * static_cast<double>(fs::space(scratch.Path()).available);
  std::printf("Whole file, every square, %s (about %.0f MB of pairs unfused):\n",
              roomy ? "unfused" : "fused for want of room", Megabytes(unfusedBytes));
  std::vector<Way> ways{
      {"straight from .gz", {gzip.string()}},
      {"pre-cut tiles", CutTiles(scratch.Path() / "whole-tiles", cores, {gzip.string()})},
  };
  AddReferenceWay(ways, referenceTool);
  if (!roomy) {
    for (Way& way : ways) way.arguments.insert(way.arguments.begin(), "--fuse");
  }
  const std::vector<unsigned> workers{kWholeFileWorkers};
  const auto timings =
      TimeInterleaved(ways, workers, kWholeFileRepetitions, scratch.Path() / "output");
  PrintTimings(ways, workers, timings);
  std::printf("  peak resident memory straight from .gz with -j %u: %.1f MB (aim: under 64 MB)\n",
              kWholeFileWorkers, static_cast<double>(timings[0][0].peakResidentKiB) / 1024.0);
}

void Run(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const Globe10FileName file = globetile::ReadGlobe10FileName(kGlobe10Name).name;
  const SquareRegion region = MiddleRegion(file, kRegionSide);
  const fs::path plain = scratch.Path() / kGlobe10Name;
  const fs::path gzip = scratch.Path() / (std::string(kGlobe10Name) + ".gz");
  const LandCells land = WriteSyntheticGlobe10(file, region, plain, gzip);
  PrintSyntheticFile(plain, gzip, file, region, land);

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::uintmax_t regionBytes =
      MeasureRegion(scratch, region, plain, gzip, cores, arguments.referenceTool);
  PrintInflateTimes(gzip, file, region);
  MeasureWholeFile(scratch, gzip, EstimatedWholeFileOutput(regionBytes, land), cores,
                   arguments.referenceTool);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Run(argc, argv);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_globe10_throughput: %s\n", failure.what());
    return 1;
  }
}
