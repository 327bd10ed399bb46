#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testkit/file_bytes.h"
#include "testkit/scratch_folder.h"

namespace globetile::bench {

// A child process that ran to its end.
struct ChildRun {
  int exitStatus = -1;
  double seconds = 0;        // wall-clock time from fork to exit
  double cpuSeconds = 0;     // user and system time of the child
  long peakResidentKiB = 0;  // ru_maxrss of the child
};

// Runs `arguments[0]` (looked up on PATH) with its output thrown away.
ChildRun RunChild(const std::vector<std::string>& arguments);

double Median(std::vector<double> values);

double SecondsSince(std::chrono::steady_clock::time_point start);

// A fresh folder for the benchmark's tiles and output, removed at the end.
using testkit::ScratchFolder;

// What every benchmark takes: [--reference TOOL] [SCRATCH]. SCRATCH is where
// scratch folders go (default: the system's temporary directory); TOOL is
// another build's globetile-convert, such as the previous commit's, whose
// output must match this build's byte for byte and whose time is measured
// beside this build's.
struct BenchArguments {
  std::filesystem::path scratchParent;
  std::string referenceTool;  // "" when none was given
};

// Exits with a usage message on arguments it does not know.
BenchArguments ParseBenchArguments(int argc, char** argv);

// The bytes of the files directly in `folder`.
std::uintmax_t FolderBytes(const std::filesystem::path& folder);

using testkit::FileBytes;

// The names of the files directly in `folder`.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// Two folders' files compared by name and bytes.
struct FolderComparison {
  std::size_t compared = 0;   // files present in both
  std::size_t differing = 0;  // of those, with other bytes
  std::size_t onlyInOne = 0;

  bool Same() const { return compared > 0 && differing == 0 && onlyInOne == 0; }
};

FolderComparison CompareFolders(const std::filesystem::path& first,
                                const std::filesystem::path& second);

// Land in the western `landShare` of every row, rising from west to east and
// varying by row; sea level (0) elsewhere. A tile with landShare 1 makes an
// object of every cell.
void WriteTerrainTile(const std::filesystem::path& path, double landShare);

// A tile whose rows are of every sort a conversion treats apart: no data,
// sea, runs of equal land values, any value at all; drawn from `seed`. The
// file holds `lengthShare` of the grid's values (below 1 a short file, above
// a long one).
void WriteVariedTile(const std::filesystem::path& path, std::uint32_t seed, double lengthShare);

}  // namespace globetile::bench
