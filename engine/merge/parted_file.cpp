/*
 * Hands out consecutive ranges of one output file and keeps room reserved past them for direct
 * writes. Claim() moves end_ on, ReserveAhead() lets the file reach beyond it, and Part() gives a
 * writer for a claimed range. These fields have no lock here, so claims and reservations must come
 * one at a time.
 */
#include "engine/merge/parted_file.h"

#include <algorithm>
#include <cerrno>

namespace globetile {

void PartedFile::BeginPartsAt(std::uint64_t start) {
  end_ = start;
  direct_ = file_.OpenDirectWrites();
}

int PartedFile::Append(std::span<const char> bytes) {
  const int errorNumber = file_.WriteAt(bytes, end_);
  end_ += bytes.size();
  return errorNumber;
}

std::uint64_t PartedFile::Claim(std::uint64_t bytes) {
  const std::uint64_t offset = end_;
  end_ += bytes;
  return offset;
}

bool PartedFile::ReserveAhead() {
  if (!direct_ || !reservable_ || end_ <= reservedEnd_) return false;
  constexpr std::uint64_t kLeast = 1 << 20;
  constexpr std::uint64_t kMost = 128 << 20;
  // At 40 MB of claims the room reaches 80 MB; at 300 KB it reaches 1 MB past the claims, at 1 GB
  // 128 MB past them.
  const std::uint64_t reserveTo = end_ + std::clamp(end_, kLeast, kMost);
  const int errorNumber = file_.Reserve(reserveTo);
  reservable_ = errorNumber == 0;
  if (errorNumber == 0) reservedEnd_ = reserveTo;
  // A file system that cannot reserve at all is not out of room: this file stops reserving, but
  // the others need not give theirs back.
  return errorNumber != 0 && errorNumber != EOPNOTSUPP;
}

void PartedFile::GiveBack() {
  reservable_ = false;
  if (reservedEnd_ > end_ && file_.SetSize(end_)) reservedEnd_ = end_;
}

std::unique_ptr<PositionedWrites> PartedFile::Part(std::uint64_t offset, std::uint64_t size,
                                                   const DirectBlocks& staged) {
  return std::make_unique<PositionedWrites>(file_, offset, size,
                                            direct_ && reservable_ ? &staged : nullptr);
}

bool PartedFile::Finish() {
  if (!file_.Finish()) return false;
  return reservedEnd_ == 0 || file_.SetSize(end_);
}

void ReserveAheadOfClaims(std::initializer_list<PartedFile*> files) {
  for (PartedFile* file : files) {
    if (!file->ReserveAhead()) continue;
    // This includes files later in the list that have not tried yet, so none of the group reserves
    // again.
    for (PartedFile* each : files) each->GiveBack();
    return;
  }
}

}  // namespace globetile
