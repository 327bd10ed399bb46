#pragma once

#include <cstdint>
#include <optional>

namespace globetile::fuzz {

// Counts the bytes this process reads through the system, from the kernel's
// own count (rchar in /proc/self/io), so a check can tell whether the code
// under test read more of a file than it may. Without that file (not Linux,
// or no /proc) there is no count and the check is left out.
class ReadCounter {
 public:
  ReadCounter();

  // Bytes read since construction, not counting the counter's own reads.
  std::optional<std::uint64_t> BytesSinceStart() const;

 private:
  struct Sample {
    std::uint64_t bytesReadBefore;  // as the kernel counted them before this read
    std::uint64_t lengthRead;       // the bytes this read itself took
  };
  static std::optional<Sample> TakeSample();

  std::optional<Sample> start_;
};

// Aborts when `counter` saw more than `byteSize` bytes read: a tile's reader
// must take no byte past its grid.
void RequireReadAtMost(const ReadCounter& counter, std::int64_t byteSize);

}  // namespace globetile::fuzz
