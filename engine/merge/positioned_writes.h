#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/files/direct_blocks.h"
#include "engine/files/output_buffer.h"
#include "engine/files/pending_output_file.h"

namespace globetile {

// A job's part of a file that many jobs fill at once: the bytes go to their
// place one after another, whatever the other threads write meanwhile, and
// never past it. Buffered writes into one file take its lock in turn, and
// the page cache's pages are found under it: with many workers a merge took
// twice as long as the files they write on their own. So where the file
// takes direct writes, the blocks that lie wholly in the part go that way,
// gathered in `staged`; the part's first and last bytes, in blocks it
// shares with its neighbours, go through the page cache, which puts the
// neighbours' bytes together.
class PositionedWrites : public ByteDestination {
 public:
  // The part from `offset`, `size` bytes long; `staged` is null where the
  // file takes no direct writes.
  PositionedWrites(PendingOutputFile& file, std::uint64_t offset, std::uint64_t size,
                   const DirectBlocks* staged);

  int Write(std::span<const char> bytes) override;
  // Whether exactly the part's bytes came.
  bool Filled() const { return offset_ == end_; }

 private:
  int WriteDirect(std::span<const char> bytes);
  int WriteStaged();

  PendingOutputFile& file_;
  std::uint64_t offset_;  // where the next byte goes
  std::uint64_t end_;
  std::uint64_t directBegin_;  // the blocks between these go directly
  std::uint64_t directEnd_;
  std::span<char> staged_;
  std::size_t stagedBytes_ = 0;
  std::uint64_t stagedAt_ = 0;  // where the staged bytes go
};

}  // namespace globetile
