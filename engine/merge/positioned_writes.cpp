/*
 * Writes a job's bytes one after another into its range of a shared file, splitting the range into
 * a buffered head, a middle of whole blocks written directly, and a buffered tail. Write() cuts
 * its input at those borders; WriteDirect() gathers the middle in the staging memory, and
 * WriteStaged() sends it out. The staging memory belongs to the caller and must outlive the
 * writes.
 */
#include "engine/merge/positioned_writes.h"

#include <algorithm>
#include <cerrno>

namespace globetile {

PositionedWrites::PositionedWrites(PendingOutputFile& file, std::uint64_t offset,
                                   std::uint64_t size, const DirectBlocks* staged)
    : file_(file), offset_(offset), end_(offset + size), directBegin_(end_), directEnd_(end_) {
  constexpr std::uint64_t kBlock = OutputFile::kDirectBlock;
  // With blocks of 4096, offset 5000 and size 10000, the direct range is 8192 to 12288; the bytes
  // before and after it are buffered. A part without a whole block keeps both borders at end_, so
  // all of it is buffered.
  const std::uint64_t firstWholeBlock = (offset + kBlock - 1) / kBlock * kBlock;
  const std::uint64_t afterLastWholeBlock = end_ / kBlock * kBlock;
  if (!staged || firstWholeBlock >= afterLastWholeBlock) return;
  directBegin_ = firstWholeBlock;
  directEnd_ = afterLastWholeBlock;
  staged_ = staged->Bytes();
}

// More bytes than claimed would overwrite the next job's; they are dropped,
// and Filled() tells.
int PositionedWrites::Write(std::span<const char> bytes) {
  if (bytes.size() > end_ - offset_) {
    offset_ = end_ + 1;
    return 0;
  }
  int errorNumber = 0;
  while (!bytes.empty() && errorNumber == 0) {
    const bool direct = offset_ >= directBegin_ && offset_ < directEnd_;
    const std::uint64_t partEnd = offset_ < directBegin_ ? directBegin_
                                  : direct               ? directEnd_
                                                         : end_;
    // No step crosses a border, so one call may write to the head, the middle and the tail in
    // turn.
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), partEnd - offset_));
    errorNumber =
        direct ? WriteDirect(bytes.first(count)) : file_.WriteAt(bytes.first(count), offset_);
    offset_ += count;
    bytes = bytes.subspan(count);
  }
  return errorNumber;
}

// `bytes` go at offset_, after those staged.
int PositionedWrites::WriteDirect(std::span<const char> bytes) {
  std::uint64_t at = offset_;
  int errorNumber = 0;
  while (!bytes.empty() && errorNumber == 0) {
    // Noted only when the staging memory is empty, since later bytes follow on from there. It
    // stays on a block border as long as that memory holds a whole number of blocks.
    if (stagedBytes_ == 0) stagedAt_ = at;
    const std::size_t count = std::min(bytes.size(), staged_.size() - stagedBytes_);
    std::copy_n(bytes.data(), count, staged_.data() + stagedBytes_);
    stagedBytes_ += count;
    at += count;
    bytes = bytes.subspan(count);
    // The end of the middle is written even from a partly filled buffer, as no later direct bytes
    // would push it out.
    if (stagedBytes_ == staged_.size() || at == directEnd_) errorNumber = WriteStaged();
  }
  return errorNumber;
}

// Where the file system wants another alignment after all, the page cache
// takes the blocks.
int PositionedWrites::WriteStaged() {
  const std::span<const char> blocks = staged_.first(stagedBytes_);
  stagedBytes_ = 0;
  const int errorNumber = file_.WriteDirectAt(blocks, stagedAt_);
  return errorNumber == EINVAL ? file_.WriteAt(blocks, stagedAt_) : errorNumber;
}

}  // namespace globetile
