/*
 * Runs and times child processes, makes synthetic tiles and compares output folders for the
 * benchmark programs. A benchmark parses its arguments, writes tiles into a scratch folder, runs a
 * tool on them, then takes medians of the times or compares the files left behind. The tile
 * writers take the grid's size from the file name, so a path must already carry a tile name. The
 * functions share no state, and random tiles depend only on the seed passed in and the standard
 * library's distributions.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <span>

#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_name.h"
#include "engine/tile/tile_writer.h"

namespace globetile::bench {

namespace {

// The tiles written here are named by the benchmarks, always as tiles.
GridDescription GridOfTileAt(const std::filesystem::path& path) {
  return GridOf(ReadTileName(path.filename().string()).value());
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& arguments) {
  // execvp wants writable, null-terminated strings, so the words are copied first. The copies must
  // not change once their pointers are taken, and everything is ready before the fork so that the
  // child allocates nothing here.
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit leaves the parent's buffered output alone, which exit
    // would print a second time; 127 is the shell's status for a command not found.
    _exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this child alone, not a maximum over all earlier ones. A child ended
  // by a signal keeps exitStatus -1, so a test for 0 still sees a failure.
  if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
  }
  run.seconds = SecondsSince(start);
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakResidentKiB = usage.ru_maxrss;
  return run;
}

// Sorts its own copy, so the caller's order stays. {3, 1, 2} gives 2 and {4, 1, 3, 2} gives 2.5;
// there must be at least one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

BenchArguments ParseBenchArguments(int argc, char** argv) {
  BenchArguments arguments;
  const std::vector<std::string> words(argv + 1, argv + argc);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // As the last word, --reference has no tool to take and falls through to the usage message, as
    // do an unknown option and a second folder.
    if (words[i] == "--reference" && i + 1 < words.size()) {
      arguments.referenceTool = words[++i];
    } else if (arguments.scratchParent.empty() && !words[i].starts_with("-")) {
      arguments.scratchParent = words[i];
    } else {
      std::fprintf(stderr, "usage: %s [--reference GLOBETILE-CONVERT] [SCRATCH-FOLDER]\n", argv[0]);
      std::exit(2);
    }
  }
  if (arguments.scratchParent.empty()) {
    arguments.scratchParent = std::filesystem::temp_directory_path();
  }
  return arguments;
}

std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

FolderComparison CompareFolders(const std::filesystem::path& first,
                                const std::filesystem::path& second) {
  const std::set<std::string> firstNames = FileNames(first);
  const std::set<std::string> secondNames = FileNames(second);
  FolderComparison comparison;
  for (const std::string& name : firstNames) {
    if (!secondNames.contains(name)) continue;
    ++comparison.compared;
    if (FileBytes(first / name) != FileBytes(second / name)) ++comparison.differing;
  }
  // A name in both folders is counted in both sizes, hence the 2: with 5 and 4 names, 3 of them
  // shared, 5 + 4 - 6 leaves 3.
  comparison.onlyInOne = firstNames.size() + secondNames.size() - 2 * comparison.compared;
  return comparison;
}

void WriteTerrainTile(const std::filesystem::path& path, double landShare) {
  const GridDescription grid = GridOfTileAt(path);
  const int landColumns = static_cast<int>(landShare * grid.columns);
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(grid.ValueCount()));
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      // The 1 keeps land above sea level even in the first cell, and neighbours in a row differ by
      // 7, so they never hold equal land. Row 18, column 2 gets 1 + 14 + 13 = 28.
      values.push_back(
          static_cast<std::int16_t>(column < landColumns ? 1 + 7 * column + 13 * (row % 17) : 0));
    }
  }
  WriteTileFile(path.string(), values);
}

}  // namespace globetile::bench

namespace globetile::bench {

namespace {

constexpr std::int16_t kMissing = -32767;

// Values on both sides of every colour step, sea level and the extremes.
constexpr std::int16_t kTellingValues[] = {1,  199,  200,  999,  1000,  32767,  0,
                                           -1, -200, -201, -999, -1000, -32768, 12};

// One row of a varied tile: most rows hold no data; the others are sea,
// runs of land (for fusion) or any value at all.
void FillVariedRow(std::mt19937& random, std::span<std::int16_t> row) {
  std::uniform_int_distribution<int> sort(0, 19);
  std::uniform_int_distribution<std::size_t> telling(0, std::size(kTellingValues) - 1);
  std::uniform_int_distribution<int> anyValue(-32768, 32767);
  std::uniform_int_distribution<int> runLength(1, 8);
  switch (sort(random)) {
    case 0:
      // The mask leaves 0 to 1023 for negative draws too, so the row lies between -1023 and 0: a
      // draw of -1 becomes -1023.
      for (std::int16_t& value : row) value = static_cast<std::int16_t>(-(anyValue(random) & 1023));
      return;
    case 1:
      for (std::size_t column = 0; column < row.size();) {
        const std::int16_t value = kTellingValues[telling(random)];
        for (int k = runLength(random); k > 0 && column < row.size(); --k) row[column++] = value;
      }
      return;
    case 2:
      for (std::int16_t& value : row) value = static_cast<std::int16_t>(anyValue(random));
      return;
    default:
      std::fill(row.begin(), row.end(), kMissing);
  }
}

}  // namespace

void WriteVariedTile(const std::filesystem::path& path, std::uint32_t seed, double lengthShare) {
  const GridDescription grid = GridOfTileAt(path);
  std::mt19937 random(seed);
  std::vector<std::int16_t> values(static_cast<std::size_t>(grid.ValueCount()));
  const auto columns = static_cast<std::size_t>(grid.columns);
  for (std::size_t start = 0; start < values.size(); start += columns) {
    FillVariedRow(random, std::span(values).subspan(start, columns));
  }
  // The new length is worked out from the old one and cut to a whole number: of 1000 values, 0.75
  // keeps the first 750 and 1.25 adds 250 missing ones.
  values.resize(static_cast<std::size_t>(lengthShare * static_cast<double>(values.size())),
                kMissing);
  WriteTileFile(path.string(), values);
}

}  // namespace globetile::bench
