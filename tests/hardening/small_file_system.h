#pragma once

#include <filesystem>
#include <string>

namespace globetile::testing {

// A tmpfs mounted on `folder` with the given mount options (a size or an inode
// limit), unmounted again when this object goes away. Mounting needs root;
// elsewhere, or where the system refuses, Mounted() is false and Reason() says
// why, for the test to skip with.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& folder, const std::string& options);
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
