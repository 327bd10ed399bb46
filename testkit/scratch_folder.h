#pragma once

#include <filesystem>
#include <string>

namespace globetile::testkit {

// A fresh folder of its own in `parent`, for a test's, a benchmark's or a
// fuzzer's files, removed with everything in it when this object goes. Its
// name is `prefix`, random digits, "-" and a count.
class ScratchFolder {
 public:
  explicit ScratchFolder(
      const std::filesystem::path& parent = std::filesystem::temp_directory_path(),
      const std::string& prefix = "globetile-");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Text() const { return path_.string(); }

  // Creates the folder `name` inside and returns its path.
  std::filesystem::path Subfolder(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace globetile::testkit
