#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::filesystem::path& parent);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

  // Creates the folder `name` inside and returns its path.
  std::filesystem::path Subfolder(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Where scratch folders go: the first command-line argument, else the
// system's temporary directory.
std::filesystem::path ScratchParent(int argc, char** argv);

// The bytes of the files directly in `folder`.
std::uintmax_t FolderBytes(const std::filesystem::path& folder);

// Land in the western `landShare` of every row, rising from west to east and
// varying by row; sea level (0) elsewhere. A tile with landShare 1 makes an
// object of every cell.
void WriteTerrainTile(const std::filesystem::path& path, double landShare);

}  // namespace globetile::bench
