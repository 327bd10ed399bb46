#pragma once

#include <string>
#include <string_view>

namespace globetile::fuzz {

// A tile file held in memory (Linux's memfd), with a path that opens it like
// any file, so that the tile reader reads it through the system as it reads
// a tile on disk, without a file system under it.
class MemoryTile {
 public:
  MemoryTile();
  ~MemoryTile();
  MemoryTile(const MemoryTile&) = delete;
  MemoryTile& operator=(const MemoryTile&) = delete;

  // Makes `bytes` the whole content of the file.
  void Hold(std::string_view bytes);

  const std::string& Path() const { return path_; }

 private:
  int descriptor_;
  std::string path_;
};

}  // namespace globetile::fuzz
