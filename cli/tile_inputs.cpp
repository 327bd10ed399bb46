#include "tile_inputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/directory_text.h"
#include "tile_name_rules.h"

namespace globetile::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWrongPattern = "Wrong file name pattern";

TileJob ProblemJob(std::string path, std::string problem) {
  TileJob job;
  job.path = std::move(path);
  job.problem = std::move(problem);
  return job;
}

// A bare name lies in the current directory; an empty directory text would
// send the conversion to the file system root.
std::string DirectoryPart(const fs::path& path) {
  const std::string parent = path.parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

TileJob TileJobFor(const fs::path& path, const BatchOptions& options) {
  TileJob job;
  job.path = path.string();
  const std::string name = path.filename().string();
  if (!ParseTileFileName(name, job.settings)) return ProblemJob(job.path, kWrongPattern);
  job.settings.fuseEqualCells = options.fuseEqualCells ? 1 : 0;
  job.settings.aboveSeaLevelOnly = options.allValues ? 0 : 1;
  job.settings.sourceDirectory = DirectoryPart(path);
  job.settings.destinationDirectory = options.destinationDirectory;
  job.outputNames = DeriveOutputNames(name);
  return job;
}

bool PassesNameRules(const fs::path& path) {
  ConversionSettings scratch;
  return ParseTileFileName(path.filename().string(), scratch);
}

// The tiles directly in `folder`, sorted by name; other files are no input.
void AppendFolder(const fs::path& folder, const BatchOptions& options, std::vector<TileJob>& jobs) {
  std::error_code error;
  std::vector<fs::path> tiles;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (entry->is_regular_file(ignored) && PassesNameRules(entry->path())) {
      tiles.push_back(entry->path());
    }
  }
  if (error) {
    jobs.push_back(ProblemJob(folder.string(), "Cannot read the folder: " + error.message()));
    return;
  }
  std::sort(tiles.begin(), tiles.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& tile : tiles) jobs.push_back(TileJobFor(tile, options));
}

void AppendInput(const std::string& input, const BatchOptions& options,
                 std::vector<TileJob>& jobs) {
  std::error_code error;
  const fs::file_status status = fs::status(input, error);
  if (error) {
    jobs.push_back(ProblemJob(input, error.message()));
  } else if (fs::is_directory(status)) {
    AppendFolder(input, options, jobs);
  } else if (!fs::is_regular_file(status)) {
    jobs.push_back(ProblemJob(input, "Not a regular file"));
  } else {
    jobs.push_back(TileJobFor(input, options));
  }
}

std::string DestinationPath(const TileJob& job, const std::string& fileName) {
  std::string directory = job.settings.destinationDirectory;
  AppendSeparatorIfMissing(directory);
  return directory + fileName;
}

// The pair's two names come from the same seven characters and kind, so the
// geometry file's path identifies the pair.
void RejectCollisions(std::vector<TileJob>& jobs) {
  std::map<std::string, std::string> firstWriter;
  for (TileJob& job : jobs) {
    if (!job.problem.empty()) continue;
    const std::string mifPath = DestinationPath(job, job.outputNames.mifFileName);
    const auto [earlier, isNew] = firstWriter.emplace(mifPath, job.path);
    if (!isNew) {
      job.problem = "Skipped: " + mifPath + " and " +
                    DestinationPath(job, job.outputNames.midFileName) + " are written for " +
                    earlier->second;
    }
  }
}

}  // namespace

std::vector<TileJob> ExpandInputs(const std::vector<std::string>& inputs,
                                  const BatchOptions& options) {
  std::vector<TileJob> jobs;
  for (const std::string& input : inputs) AppendInput(input, options, jobs);
  RejectCollisions(jobs);
  return jobs;
}

}  // namespace globetile::cli
