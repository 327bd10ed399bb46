#include "testkit/scratch_folder.h"

#include <atomic>
#include <random>
#include <system_error>

namespace globetile::testkit {

// Random digits keep folders of different processes apart, the count those
// of one; digits alone keep the length of a name, and so of every path in
// it, nearly the same from run to run, which a window test that lays a long
// path out in its fields depends on.
ScratchFolder::ScratchFolder(const std::filesystem::path& parent, const std::string& prefix) {
  static std::atomic<int> counter{0};
  do {
    path_ = parent /
            (prefix + std::to_string(std::random_device{}()) + "-" + std::to_string(++counter));
  } while (!std::filesystem::create_directories(path_));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken write access away; give it back so removal works.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Subfolder(const std::string& name) const {
  const std::filesystem::path folder = path_ / name;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace globetile::testkit
