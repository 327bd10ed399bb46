/*
 * Lets many workers fill shared output files at once. The constructor opens a pair of files for
 * each kind and gives each usable job a position in its pair. In the run a merged job either takes
 * a byte range with Claim(), writes it and calls Finished(), or gives up its place with Settle();
 * one that does neither leaves the later jobs of its pair waiting. Turns and file ends change
 * under mutex_, but the bytes are written outside it. Commit() reads that state without the lock,
 * so it must come after the workers are done.
 */
#include "cli/merged_pairs.h"

#include <algorithm>
#include <map>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/folder_lock.h"
#include "engine/files/pair_commit.h"
#include "engine/pass/conversion_pass.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/world_file.h"

namespace globetile::cli {

MergedPairs::MergedPairs(const std::string& name, const std::string& destination,
                         const std::vector<TileJob>& jobs, bool preview)
    : jobs_(jobs),
      pairOfJob_(jobs.size(), kNoPair),
      positionOfJob_(jobs.size()),
      claimed_(jobs.size()) {
  if (name.empty()) return;
  std::map<TileKind, std::vector<std::size_t>> jobsOfKind;
  std::vector<TileKind> kinds;  // in the order they first come
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    // A job with a problem keeps kNoPair and takes no position, so no later job waits for it.
    if (!jobs[index].problem.empty()) continue;
    const TileKind kind = jobs[index].tile.kind;
    std::vector<std::size_t>& ofKind = jobsOfKind[kind];
    if (ofKind.empty()) kinds.push_back(kind);
    ofKind.push_back(index);
  }
  pairs_.reserve(kinds.size());
  for (const TileKind kind : kinds) {
    // The kind's letter, as a tile of that kind names its pair.
    const std::string base = PathInDirectory(destination, name + FactsOf(kind).outputLetter);
    Pair& pair = pairs_.emplace_back();
    pair.mif = std::make_unique<PendingOutputFile>(base + ".mif");
    pair.mid = std::make_unique<PendingOutputFile>(base + ".mid");
    const std::string header = PairHeader(kind);
    if (!pair.mif->IsOpen() || !pair.mid->IsOpen()) {
      Fail(pair, !pair.mif->IsOpen() ? pair.mif->Error() : pair.mid->Error());
    } else if (const int errorNumber = pair.mif->WriteAt(header, 0); errorNumber != 0) {
      Fail(pair, FileErrorText("Cannot write", pair.mif->FinalPath(), errorNumber));
    }
    // Objects start right behind the header: with a header of 300 bytes and a first claim of 1000,
    // the second job's room starts at 1300. The .mid gets no header, so midEnd stays 0.
    pair.mifEnd = header.size();
    for (const std::size_t index : jobsOfKind[kind]) {
      pairOfJob_[index] = pairs_.size() - 1;
      positionOfJob_[index] = pair.jobCount++;
    }
    if (preview) StartPicture(pair, base, jobsOfKind[kind]);
  }
}

// The picture spans the box of the pair's squares.
void MergedPairs::StartPicture(Pair& pair, const std::string& base,
                               const std::vector<std::size_t>& jobs) {
  pair.png = std::make_unique<PendingOutputFile>(base + ".png");
  pair.world = std::make_unique<PendingOutputFile>(base + ".pgw");
  if (!pair.png->IsOpen() || !pair.world->IsOpen()) {
    // Commit() refuses the whole pair on this, not just its picture.
    Fail(pair, !pair.png->IsOpen() ? pair.png->Error() : pair.world->Error());
    return;
  }
  // The box starts inside out, so that the first square sets all four sides. Squares at longitude
  // 6, latitude 45 and at longitude 8, latitude 44 give west 6, east 9, south 44 and north 46.
  int west = 180, south = 90, east = -180, north = -90;
  std::map<int, std::size_t> squaresPerBand;
  for (const std::size_t index : jobs) {
    const int longitude = jobs_[index].tile.square.longitude;
    const int latitude = jobs_[index].tile.square.latitude;
    west = std::min(west, longitude);
    east = std::max(east, longitude + 1);
    south = std::min(south, latitude);
    north = std::max(north, latitude + 1);
    ++squaresPerBand[latitude];
  }
  pair.picture = std::make_unique<MergedPicture>(pair.png->Output(), west, south, east, north,
                                                 std::move(squaresPerBand));
  pair.world->Output().Append(WorldFileText(west, north, kPreviewPixelsPerDegree));
}

// The job must be a merged one, as kNoPair is no index into pairs_. The pairs and their pictures
// are not replaced after the constructor, so the lookup takes no lock.
std::unique_ptr<PixelRows> MergedPairs::PictureRows(std::size_t jobIndex) {
  const Pair& pair = pairs_[pairOfJob_[jobIndex]];
  if (!pair.picture) return nullptr;
  const Square square = jobs_[jobIndex].tile.square;
  return pair.picture->RowsOf(square.longitude, square.latitude);
}

void MergedPairs::SquareDone(std::size_t jobIndex) {
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  if (pair.picture) pair.picture->SquareDone(jobs_[jobIndex].tile.square.latitude);
}

// Jobs are taken in order, so every earlier job of the kind is under way
// and ends its turn, whatever becomes of it.
void MergedPairs::WaitForTurn(std::unique_lock<std::mutex>& lock, std::size_t jobIndex) {
  const Pair& pair = pairs_[pairOfJob_[jobIndex]];
  const std::size_t position = positionOfJob_[jobIndex];
  // Positions 3 and 35 share a condition variable, as do equal positions of different pairs; the
  // predicate sends a job woken for another's turn back to sleep.
  turnCame_[position % turnCame_.size()].wait(lock, [&] { return pair.turn == position; });
}

// The caller holds the lock. vector<bool> packs the flags of several jobs together, so even
// different jobs must not set theirs at the same time.
void MergedPairs::EndTurn(Pair& pair, std::size_t jobIndex) {
  claimed_[jobIndex] = true;
  ++pair.turn;
  turnCame_[pair.turn % turnCame_.size()].notify_all();
}

// More bytes than claimed would overwrite the next job's; they are dropped,
// and Filled() tells.
int MergedPairs::PositionedWrites::Write(std::span<const char> bytes) {
  if (bytes.size() > end_ - offset_) {
    offset_ = end_ + 1;
    return 0;
  }
  const int errorNumber = file_.WriteAt(bytes, offset_);
  // The offset moves on even after a failed write, so Filled() does not reveal one; the returned
  // number does.
  offset_ += bytes.size();
  return errorNumber;
}

// Called under the lock, or before any thread runs.
void MergedPairs::Fail(Pair& pair, const std::string& failure) {
  if (pair.whole) pair.failure = failure;
  pair.whole = false;
}

MergedPairs::Room MergedPairs::Claim(std::size_t jobIndex, std::uint64_t mifBytes,
                                     std::uint64_t midBytes) {
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  WaitForTurn(lock, jobIndex);
  Room room;
  room.mifPath = pair.mif->FinalPath();
  room.midPath = pair.mid->FinalPath();
  if (pair.mif->IsOpen() && pair.mid->IsOpen()) {
    room.mif = std::make_unique<PositionedWrites>(*pair.mif, pair.mifEnd, mifBytes);
    room.mid = std::make_unique<PositionedWrites>(*pair.mid, pair.midEnd, midBytes);
  } else {
    // The room's pointers stay null here. The turn still ends below, so that later jobs get
    // theirs.
    room.failure = pair.failure;
  }
  pair.mifEnd += mifBytes;
  pair.midEnd += midBytes;
  // The turn ends once the range is reserved, before its bytes are written, so the next job can
  // claim while this one writes.
  EndTurn(pair, jobIndex);
  return room;
}

void MergedPairs::Finished(std::size_t jobIndex, const std::string& failure) {
  if (!failure.empty()) {
    const std::lock_guard guard(mutex_);
    Fail(pairs_[pairOfJob_[jobIndex]], failure);
  }
  SquareDone(jobIndex);
}

void MergedPairs::Settle(std::size_t jobIndex, bool adds) {
  if (!Merges(jobIndex)) return;
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  // A job that claimed has already ended its turn. Ending it twice would let the turn pass over a
  // job still to claim, which would then wait forever.
  if (claimed_[jobIndex]) return;
  WaitForTurn(lock, jobIndex);
  if (adds) Fail(pair, "not every tile of it was converted");
  EndTurn(pair, jobIndex);
  lock.unlock();
  SquareDone(jobIndex);
}

std::vector<std::string> MergedPairs::Commit(bool inputsSound) {
  std::vector<std::string> failures;
  // A pair that fails is reported, and the others are still committed.
  for (Pair& pair : pairs_) {
    const std::string names = pair.mif->FinalPath() + " and " + pair.mid->FinalPath();
    std::string failure = pair.failure;
    if (failure.empty() && !inputsSound) failure = "a GLOBE 1.0 file it takes from was damaged";
    // With 5 jobs and the turn at 3, two jobs neither claimed nor settled, so the files lack their
    // part.
    if (failure.empty() && pair.turn < pair.jobCount) failure = "the run was stopped";
    if (failure.empty() && (!pair.mif->Finish() || !pair.mid->Finish())) {
      failure = !pair.mif->Error().empty() ? pair.mif->Error() : pair.mid->Error();
    }
    // The picture was given the png's output to write to, so it finishes before the png does.
    if (failure.empty() && pair.picture && !pair.picture->Finish()) {
      failure = pair.picture->Failure() + " " + pair.png->FinalPath();
    }
    if (failure.empty() && pair.png && (!pair.png->Finish() || !pair.world->Finish())) {
      failure = !pair.png->Error().empty() ? pair.png->Error() : pair.world->Error();
    }
    if (failure.empty()) {
      const FolderLock lock(FolderOf(pair.mif->FinalPath()));
      KeptGroup replaced;
      failure = !lock.Failure().empty() ? lock.Failure()
                                        : CommitPair(*pair.mif, *pair.mid, nullptr, replaced);
      if (failure.empty()) failure = CommitPicture(pair);
    }
    if (!failure.empty()) failures.push_back(names + " were not written: " + failure);
  }
  return failures;
}

// Under the folder's lock, after the pair it shows.
std::string MergedPairs::CommitPicture(Pair& pair) {
  if (!pair.png) return {};
  if (!pair.png->Commit()) return pair.png->Error();
  if (!pair.world->Commit()) return pair.world->Error();
  return {};
}

}  // namespace globetile::cli
