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

// The link to nothing that stands at `path` or at the nearest of its parents
// that stands at all, said as such; "" where there is none.
std::string LinkToNothing(const fs::path& path) {
  std::error_code error;
  for (fs::path at = path; !at.empty(); at = at.parent_path()) {
    const fs::file_status standing = fs::symlink_status(at, error);
    if (!fs::exists(standing)) continue;
    if (!fs::is_symlink(standing)) return {};
    const std::string link = at == path ? std::string() : at.string() + " is ";
    return link + "a symbolic link to " + fs::read_symlink(at, error).string() +
           ", which does not exist";
  }
  return {};
}

}  // namespace

// A path that names a file is there, so "does not exist" would mislead; a
// link to nothing would be "File exists" once created.
std::string DestinationProblem(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return {};
  if (status.type() == fs::file_type::not_found) {
    const std::string link = LinkToNothing(path);
    return link.empty() ? std::string() : Problem(path, link);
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
