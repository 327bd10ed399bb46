// What --sync costs, and which of two ways of making a batch durable is the
// faster on this machine: one syncfs of the destination's file system, or an
// fsync of every file written and one of the folder. Each is timed together
// with the run that wrote the batch, beside the run alone, the run followed
// by `sync` and the run with --sync, all interleaved in one run. Give it a
// scratch folder on the disk to measure (default: the system's temporary
// directory); on tmpfs every sync is free.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
using Clock = std::chrono::steady_clock;

constexpr int kTileCount = 500;
constexpr int kRepetitions = 5;
constexpr unsigned kFsyncThreads = 8;

const char* const kKinds[] = {".AVG", ".MIN", ".MAX", ".SW"};

// Squares of every band and kind, with as little land as a coast tile or as
// much as an inland one: 5 to 50 % of each row.
fs::path WriteBatch(const ScratchFolder& scratch) {
  const fs::path folder = scratch.Subfolder("tiles");
  for (int i = 0; i < kTileCount; ++i) {
    std::ostringstream name;
    name << 'E' << std::setfill('0') << std::setw(3) << i / 90 << 'N' << std::setw(2) << i % 90
         << kKinds[i % 4];
    WriteTerrainTile(folder / name.str(), 0.05 + 0.45 * (i % 10) / 9);
  }
  return folder;
}

bool Fsync(const fs::path& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced;
}

// Every file of the folder on `threads` threads, as workers of the tool
// could do it, then the folder itself for the names.
bool FsyncEveryFile(const fs::path& folder, unsigned threads) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files.push_back(entry.path());
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allSynced{true};
  {
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
          if (!Fsync(files[i])) allSynced = false;
        }
      });
    }
  }
  return allSynced && Fsync(folder);
}

bool SyncFileSystem(const fs::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = syncfs(descriptor) == 0;
  close(descriptor);
  return synced;
}

struct Way {
  const char* name;
  bool toolSyncs;                             // --sync
  std::vector<std::string> commandAfter;      // run after the tool, timed with it
  bool (*syncAfter)(const fs::path& folder);  // in-process, timed with it
};

bool FsyncOnOneThread(const fs::path& folder) { return FsyncEveryFile(folder, 1); }
bool FsyncOnThreads(const fs::path& folder) { return FsyncEveryFile(folder, kFsyncThreads); }

const Way kWays[] = {
    {"the run alone, nothing synced", false, {}, nullptr},
    {"the run with --sync", true, {}, nullptr},
    {"the run, then `sync`", false, {"sync"}, nullptr},
    {"the run, then one syncfs of the folder", false, {}, SyncFileSystem},
    {"the run, then fsync of each file and the folder", false, {}, FsyncOnOneThread},
    {"the same fsyncs on 8 threads", false, {}, FsyncOnThreads},
};
constexpr std::size_t kWayCount = std::size(kWays);

// One timed conversion of the batch the way given. What the run left
// unwritten is written out and removed, untimed, before the next.
double TimeWay(const Way& way, unsigned workers, const fs::path& tiles, const fs::path& output) {
  fs::create_directory(output);
  std::vector<std::string> command{GLOBETILE_CONVERT_PATH,  "-q", "-j",
                                   std::to_string(workers), "-o", output.string()};
  if (way.toolSyncs) command.push_back("--sync");
  command.push_back(tiles.string());
  const Clock::time_point start = Clock::now();
  const ChildRun run = RunChild(command);
  bool synced = run.exitStatus == 0;
  if (!way.commandAfter.empty()) synced = synced && RunChild(way.commandAfter).exitStatus == 0;
  if (way.syncAfter) synced = synced && way.syncAfter(output);
  const double seconds = SecondsSince(start);
  if (!synced) std::fprintf(stderr, "%s failed\n", way.name);
  SyncFileSystem(output);
  fs::remove_all(output);
  SyncFileSystem(tiles);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const fs::path tiles = WriteBatch(scratch);
  const fs::path output = scratch.Path() / "output";
  SyncFileSystem(tiles);
  fs::create_directory(output);
  RunChild({GLOBETILE_CONVERT_PATH, "-q", "-o", output.string(), tiles.string()});
  const std::uintmax_t bytes = FolderBytes(output);
  fs::remove_all(output);
  std::printf("%d tiles, %ju bytes of pairs a run, in %s; medians of %d runs, interleaved\n",
              kTileCount, bytes, scratch.Path().c_str(), kRepetitions);

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (const unsigned workers : {1u, std::min(8u, cores)}) {
    std::vector<std::vector<double>> seconds(kWayCount);
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      for (std::size_t w = 0; w < kWayCount; ++w) {
        // Each repetition starts from another way, so that none always
        // follows the same one.
        const std::size_t way = (w + static_cast<std::size_t>(repetition)) % kWayCount;
        seconds[way].push_back(TimeWay(kWays[way], workers, tiles, output));
      }
    }
    const double alone = Median(seconds[0]);
    const double thenSync = Median(seconds[2]);
    std::printf("  -j %u:\n", workers);
    for (std::size_t way = 0; way < kWayCount; ++way) {
      const double median = Median(seconds[way]);
      std::printf("    %-52s %7.3f s  %5.2f x the run alone  %5.2f x the run, then `sync`\n",
                  kWays[way].name, median, median / alone, median / thenSync);
    }
  }
  return 0;
}
