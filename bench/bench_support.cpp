#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "pass/conversion_settings.h"
#include "pass/settings_grid.h"
#include "selection/tile_name_rules.h"
#include "tile/tile_grid.h"
#include "tile/tile_writer.h"

namespace globetile::bench {

namespace {

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& arguments) {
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
    _exit(127);
  }
  if (child < 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
  }
  run.seconds = SecondsSince(start);
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakResidentKiB = usage.ru_maxrss;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

ScratchFolder::ScratchFolder(const std::filesystem::path& parent) {
  path_ = parent / ("globetile-bench-" + std::to_string(getpid()) + "-" +
                    std::to_string(std::random_device{}()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Subfolder(const std::string& name) const {
  const std::filesystem::path folder = path_ / name;
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path ScratchParent(int argc, char** argv) {
  return argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
}

std::uintmax_t FolderBytes(const std::filesystem::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

void WriteTerrainTile(const std::filesystem::path& path, double landShare) {
  ConversionSettings settings;
  ParseTileFileName(path.filename().string(), settings);
  const TileGrid grid = TileGridOf(settings);
  const int landColumns = static_cast<int>(landShare * grid.columnsPerRow);
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(grid.valueCount));
  for (int row = 0; row < grid.rowCount; ++row) {
    for (int column = 0; column < grid.columnsPerRow; ++column) {
      values.push_back(
          static_cast<std::int16_t>(column < landColumns ? 1 + 7 * column + 13 * (row % 17) : 0));
    }
  }
  WriteTileFile(path.string(), values);
}

}  // namespace globetile::bench
