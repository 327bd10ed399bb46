#include "cli/destination_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace globetile::cli {

namespace fs = std::filesystem;

namespace {

std::string Problem(const std::string& path, const std::string& reason) {
  return "the destination folder " + path + ": " + reason;
}

// The folder itself where it exists, else its nearest parent that does.
fs::path NearestExisting(const fs::path& path) {
  std::error_code error;
  fs::path folder = path;
  while (!folder.empty() && !fs::exists(folder, error)) folder = folder.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

// A path that names a file is there, so "does not exist" would mislead; a
// link to nothing would be "File exists" once created.
std::string DestinationProblem(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return {};
  if (status.type() == fs::file_type::not_found) {
    if (!fs::is_symlink(fs::symlink_status(path, error))) return {};
    return Problem(path, "a symbolic link to " + fs::read_symlink(path, error).string() +
                             ", which does not exist");
  }
  if (error) return Problem(path, error.message());
  return Problem(path, std::make_error_code(std::errc::not_a_directory).message());
}

std::optional<std::size_t> LongestNameIn(const std::string& path) {
  const long limit = pathconf(NearestExisting(path).c_str(), _PC_NAME_MAX);
  if (limit < 0) return std::nullopt;
  return static_cast<std::size_t>(limit);
}

std::string CreateDestination(const std::string& path) {
  std::error_code error;
  if (fs::create_directories(path, error); error) return Problem(path, error.message());
  return {};
}

}  // namespace globetile::cli
