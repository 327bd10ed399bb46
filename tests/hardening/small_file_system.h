#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace globetile::testing {

// A tmpfs mounted on `folder` with the given mount options (a size or an inode
// limit), unmounted again when this object goes away. Mounting needs root;
// elsewhere, or where the system refuses, Mounted() is false and Reason() says
// why, for the test to skip with.
//
// Or an ext4 file system of `bytes` made in the file `image` and mounted
// through a loop device: one whose direct writes and reservations are
// those of a disk. That needs mkfs.ext4 and loop devices as well.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& folder, const std::string& options);
  struct Ext4Image {
    std::filesystem::path image;
    std::uintmax_t bytes = 0;
  };
  SmallFileSystem(const std::filesystem::path& folder, const Ext4Image& ext4);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace globetile::testing
