/*
 * Mounts a tmpfs over a folder for the lifetime of one object; the constructor records a failure
 * in reason_ instead of throwing.
 */
#include "small_file_system.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace globetile::testing {

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, const std::string& options)
    : folder_(folder) {
  if (geteuid() != 0) {
    reason_ = "mounting a small file system needs root";
    return;
  }
  mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!mounted_) {
    reason_ = "cannot mount a tmpfs here: " + std::generic_category().message(errno);
  }
}

SmallFileSystem::~SmallFileSystem() {
  // After a failed mount there is nothing of this object's to unmount.
  if (mounted_) umount(folder_.c_str());
}

}  // namespace globetile::testing
