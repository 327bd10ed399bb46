/*
 * Lists one folder's entries, through readdir where <dirent.h> exists and through std::filesystem
 * elsewhere. Either way, an error partway sets `failure` while the names read before it are still
 * returned.
 */
#include "engine/files/folder_names.h"

#include <cerrno>
#include <memory>

#if __has_include(<dirent.h>)
#include <dirent.h>
#else
#include <filesystem>
#endif

namespace globetile {

#if __has_include(<dirent.h>)

std::vector<std::string> NamesInFolder(const std::string& folder, std::error_code& failure) {
  failure.clear();
  const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(folder.c_str()), closedir);
  if (!stream) {
    failure.assign(errno, std::generic_category());
    return {};
  }
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    const dirent* entry = readdir(stream.get());
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) failure.assign(errno, std::generic_category());
  return names;
}

#else

std::vector<std::string> NamesInFolder(const std::string& folder, std::error_code& failure) {
  std::vector<std::string> names;
  // directory_iterator leaves out "." and ".." by itself.
  for (std::filesystem::directory_iterator entries(folder, failure), end;
       !failure && entries != end; entries.increment(failure)) {
    names.push_back(entries->path().filename().string());
  }
  return names;
}

#endif

}  // namespace globetile
