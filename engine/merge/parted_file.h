#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "engine/files/direct_blocks.h"
#include "engine/files/pending_output_file.h"
#include "engine/merge/positioned_writes.h"

namespace globetile {

// A file that a group's jobs fill at once, each in the part it claimed in
// its turn, the parts one after another. Direct writes run side by side
// only into blocks the file already has: one that lengthens the file or
// fills a hole takes the file's lock alone (ext4). So where the file takes
// direct writes, room is reserved ahead of the claims, and given back at the
// end, or as soon as the disk has not the room, where the rest goes through
// the page cache, so that a file that fits is written.
class PartedFile {
 public:
  explicit PartedFile(std::string finalPath) : file_(std::move(finalPath)) {}

  PendingOutputFile& File() { return file_; }
  const PendingOutputFile& File() const { return file_; }

  // The parts begin at `start` (after a header); direct writes where the
  // file takes them.
  void BeginPartsAt(std::uint64_t start);

  // Claims the next `bytes`, in the claiming job's turn; their offset.
  std::uint64_t Claim(std::uint64_t bytes);

  // Writes `bytes` after every part, once all are written, lengthening the
  // file by them; 0 or the system's error number.
  int Append(std::span<const char> bytes);

  // Reserves room ahead of the claims by as much as the file holds, between
  // 1 and 128 MB: a few reservations for a big merge, little to give back
  // for a small one. True when the file system had not the room.
  bool ReserveAhead();
  // What the file holds past its claims would keep the room the bytes to
  // come need: it goes back, and no more is reserved.
  void GiveBack();

  // The writes into a part claimed, past the page cache through `staged`
  // where the file takes them.
  std::unique_ptr<PositionedWrites> Part(std::uint64_t offset, std::uint64_t size,
                                         const DirectBlocks& staged);

  // Writes the file out, cut to its claims; false with File().Error() set.
  bool Finish();

 private:
  PendingOutputFile file_;
  std::uint64_t end_ = 0;          // of the claims
  std::uint64_t reservedEnd_ = 0;  // how far the file may reach past them; 0: no farther
  bool reservable_ = true;
  bool direct_ = false;
};

// Reserves ahead of the claims in each of a group's files, in turn; once
// the disk has not the room for one, what any of them holds past its claims
// goes back, and the group goes on with buffered writes into the room there
// is.
void ReserveAheadOfClaims(std::initializer_list<PartedFile*> files);

}  // namespace globetile
