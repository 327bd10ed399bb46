/*
 * Mounts a small file system on a folder for a test, either a tmpfs or an ext4 image on a loop
 * device. A constructor that finds a need unmet records the reason and returns with mounted_ still
 * false. The destructor therefore unmounts only what this object mounted.
 */
#include "small_file_system.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "program_run.h"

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

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, const Ext4Image& ext4)
    : folder_(folder) {
  if (geteuid() != 0) {
    reason_ = "mounting a loop device needs root";
    return;
  }
  if (!IsOnPath("mkfs.ext4") || !IsOnPath("mount")) {
    reason_ = "mkfs.ext4 or mount is not installed";
    return;
  }
  // resize_file needs a file that exists, so an empty one is made first. Its new length then sets
  // the size of the file system, as mkfs.ext4 is given none.
  std::ofstream(ext4.image).close();
  std::filesystem::resize_file(ext4.image, ext4.bytes);
  const ProgramRun made = RunProgram("mkfs.ext4", {"-q", "-F", ext4.image.string()}, folder);
  if (made.exitStatus != 0) {
    reason_ = "mkfs.ext4 failed: " + made.standardError;
    return;
  }
  const ProgramRun mounted =
      RunProgram("mount", {"-o", "loop", ext4.image.string(), folder.string()}, folder);
  mounted_ = mounted.exitStatus == 0;
  if (!mounted_) reason_ = "cannot mount a loop device here: " + mounted.standardError;
}

SmallFileSystem::~SmallFileSystem() {
  if (mounted_) umount(folder_.c_str());
}

}  // namespace globetile::testing
