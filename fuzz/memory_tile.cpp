/*
 * Keeps one anonymous memory file open for the object's whole life and rewrites it in place, so
 * the path, formed from the descriptor, stays the same from one `Hold` to the next.
 */
#include "memory_tile.h"

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_check.h"

namespace globetile::fuzz {

MemoryTile::MemoryTile()
    : descriptor_(memfd_create("globetile-fuzz-tile", MFD_CLOEXEC)),
      path_("/proc/self/fd/" + std::to_string(descriptor_)) {
  Require(descriptor_ >= 0, "a file in memory can be made");
}

MemoryTile::~MemoryTile() { close(descriptor_); }

void MemoryTile::Hold(std::string_view bytes) {
  const auto length = static_cast<off_t>(bytes.size());
  // Cutting the file after the write drops the tail of a longer earlier tile: 10 bytes held after
  // 50 leave 10.
  Require(pwrite(descriptor_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(length) &&
              ftruncate(descriptor_, length) == 0,
          "the tile can be held in memory");
}

}  // namespace globetile::fuzz
