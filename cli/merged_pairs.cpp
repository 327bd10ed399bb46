#include "cli/merged_pairs.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>
#include <thread>
#include <tuple>

#include "cli/interruption.h"
#include "cli/out_of_memory.h"
#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/folder_lock.h"
#include "engine/files/pair_commit.h"
#include "engine/mif/mif_writer.h"
#include "engine/pass/conversion_pass.h"
#include "engine/preview/auxiliary_file.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/world_file.h"

namespace globetile::cli {

MergedPairs::MergedPairs(const std::string& name, const std::string& destination,
                         const std::vector<TileJob>& jobs, const ValueColours* previewColours,
                         bool keepEmpty, std::function<bool()> stopRequested,
                         const std::optional<GeoBox>& box, const ObjectLayer* layer)
    : jobs_(jobs),
      keepEmpty_(keepEmpty),
      box_(box),
      stopRequested_(std::move(stopRequested)),
      pairOfJob_(jobs.size(), kNoPair),
      positionOfJob_(jobs.size()),
      claimed_(jobs.size()) {
  if (name.empty()) return;
  std::map<TileKind, std::vector<std::size_t>> jobsOfKind;
  std::vector<TileKind> kinds;  // in the order they first come
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    if (!jobs[index].problem.empty()) continue;
    const TileKind kind = jobs[index].tile.kind;
    std::vector<std::size_t>& ofKind = jobsOfKind[kind];
    if (ofKind.empty()) kinds.push_back(kind);
    ofKind.push_back(index);
  }
  pairs_.reserve(kinds.size());
  for (const TileKind kind : kinds) {
    const std::string base = MergedPairBase(destination, name, kind, layer);
    Pair& pair = pairs_.emplace_back();
    pair.kind = kind;
    pair.mif = std::make_unique<PendingOutputFile>(base + ".mif");
    pair.mid = std::make_unique<PendingOutputFile>(base + ".mid");
    const std::string header = PairHeader(kind, layer);
    if (!pair.mif->IsOpen() || !pair.mid->IsOpen()) {
      Fail(pair, !pair.mif->IsOpen() ? pair.mif->Error() : pair.mid->Error());
    } else if (const int errorNumber = pair.mif->WriteAt(header, 0); errorNumber != 0) {
      Fail(pair, FileErrorText("Cannot write", pair.mif->FinalPath(), errorNumber));
    } else {
      pair.mifDirect = pair.mif->OpenDirectWrites();
      pair.midDirect = pair.mid->OpenDirectWrites();
    }
    pair.mifEnd = header.size();
    for (const std::size_t index : jobsOfKind[kind]) {
      pairOfJob_[index] = pairs_.size() - 1;
      positionOfJob_[index] = pair.jobCount++;
    }
    if (previewColours) StartPicture(pair, base, jobsOfKind[kind], *previewColours);
  }
}

// The kind's letter, as a tile of that kind names its pair.
std::string MergedPairBase(const std::string& destination, const std::string& name, TileKind kind,
                           const ObjectLayer* layer) {
  return PathInDirectory(
      destination, name + FactsOf(kind).outputLetter + (layer ? layer->nameSuffix : std::string()));
}

// The picture spans the box of the pair's squares, or the --box rounded out
// to whole pixels.
void MergedPairs::StartPicture(Pair& pair, const std::string& base,
                               const std::vector<std::size_t>& jobs, const ValueColours& colours) {
  pair.png = std::make_unique<PendingOutputFile>(base + ".png");
  pair.world = std::make_unique<PendingOutputFile>(base + ".pgw");
  pair.auxiliary = std::make_unique<PendingOutputFile>(AuxiliaryFilePath(base + ".png"));
  for (const auto* file : {&pair.png, &pair.world, &pair.auxiliary}) {
    if (!(*file)->IsOpen()) {
      Fail(pair, (*file)->Error());
      return;
    }
  }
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
  const int pixels = kPreviewPixelsPerDegree;
  const CellBox box = box_ ? GlobeCellsOf(*box_)
                           : CellBox{west * pixels, south * pixels, east * pixels, north * pixels};
  pair.picture = std::make_unique<MergedPicture>(pair.png->Output(), box, squaresPerBand, colours);
  pair.world->Output().Append(WorldFileText(box.west / static_cast<double>(pixels),
                                            box.north / static_cast<double>(pixels), pixels));
  pair.auxiliary->Output().Append(AuxiliaryFileText());
}

// The job must be a merged one, as kNoPair is no index into pairs_. The pairs and their pictures
// are not replaced after the constructor, so the lookup takes no lock.
std::unique_ptr<PixelRows> MergedPairs::PictureRows(std::size_t jobIndex) {
  const Pair& pair = pairs_[pairOfJob_[jobIndex]];
  if (!pair.picture) return nullptr;
  const Square square = jobs_[jobIndex].tile.square;
  return pair.picture->RowsOf(square.longitude, square.latitude);
}

// A picture that found no memory to settle a square in fails its pair.
void MergedPairs::SquareDone(std::size_t jobIndex) {
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  if (!pair.picture) return;
  try {
    pair.picture->SquareDone(jobs_[jobIndex].tile.square.latitude);
  } catch (const std::bad_alloc&) {
    const std::lock_guard guard(mutex_);
    Fail(pair, kOutOfMemory);
  }
}

// Jobs are taken in order, so every earlier job of the kind is under way
// and ends its turn, whatever becomes of it. False once the run is asked to
// stop: whatever keeps the turn away, a stop ends the wait.
bool MergedPairs::WaitForTurn(std::unique_lock<std::mutex>& lock, std::size_t jobIndex) {
  const Pair& pair = pairs_[pairOfJob_[jobIndex]];
  const std::size_t position = positionOfJob_[jobIndex];
  std::condition_variable& turnCame = turnCame_[position % turnCame_.size()];
  while (pair.turn != position) {
    if (StopRequested()) return false;
    turnCame.wait_for(lock, kStopCheckInterval);
  }
  return true;
}

bool MergedPairs::StopRequested() const { return stopRequested_ && stopRequested_(); }

// The caller holds the lock. vector<bool> packs the flags of several jobs together, so even
// different jobs must not set theirs at the same time.
void MergedPairs::EndTurn(Pair& pair, std::size_t jobIndex) {
  claimed_[jobIndex] = true;
  ++pair.turn;
  turnCame_[pair.turn % turnCame_.size()].notify_all();
}

MergedPairs::PositionedWrites::PositionedWrites(PendingOutputFile& file, std::uint64_t offset,
                                                std::uint64_t size, const DirectBlocks* staged)
    : file_(file),
      begin_(offset),
      offset_(offset),
      end_(offset + size),
      directBegin_(end_),
      directEnd_(end_) {
  constexpr std::uint64_t kBlock = OutputFile::kDirectBlock;
  const std::uint64_t firstWholeBlock = (offset + kBlock - 1) / kBlock * kBlock;
  const std::uint64_t afterLastWholeBlock = end_ / kBlock * kBlock;
  if (!staged || firstWholeBlock >= afterLastWholeBlock) return;
  directBegin_ = firstWholeBlock;
  directEnd_ = afterLastWholeBlock;
  staged_ = staged->Bytes();
}

void MergedPairs::PositionedWrites::Rewind() {
  offset_ = begin_;
  stagedBytes_ = 0;
}

// More bytes than claimed would overwrite the next job's; they are dropped,
// and Filled() tells.
int MergedPairs::PositionedWrites::Write(std::span<const char> bytes) {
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
int MergedPairs::PositionedWrites::WriteDirect(std::span<const char> bytes) {
  std::uint64_t at = offset_;
  int errorNumber = 0;
  while (!bytes.empty() && errorNumber == 0) {
    if (stagedBytes_ == 0) stagedAt_ = at;
    const std::size_t count = std::min(bytes.size(), staged_.size() - stagedBytes_);
    std::copy_n(bytes.data(), count, staged_.data() + stagedBytes_);
    stagedBytes_ += count;
    at += count;
    bytes = bytes.subspan(count);
    if (stagedBytes_ == staged_.size() || at == directEnd_) errorNumber = WriteStaged();
  }
  return errorNumber;
}

// Where the file system wants another alignment after all, the page cache
// takes the blocks.
int MergedPairs::PositionedWrites::WriteStaged() {
  const std::span<const char> blocks = staged_.first(stagedBytes_);
  stagedBytes_ = 0;
  const int errorNumber = file_.WriteDirectAt(blocks, stagedAt_);
  return errorNumber == EINVAL ? file_.WriteAt(blocks, stagedAt_) : errorNumber;
}

// Called under the lock, or before any thread runs. Takes no memory it may
// not find: a job that ran out of memory settles its turn here.
void MergedPairs::Fail(Pair& pair, std::string_view failure) {
  if (pair.whole) pair.failure = TextOrOutOfMemory([failure] { return std::string(failure); });
  pair.whole = false;
}

// Direct writes run side by side only into blocks the file already has:
// one that lengthens the file or fills a hole takes the file's lock alone
// (ext4). The room is reserved ahead by as much as the file holds, between
// 1 and 128 MB: a few reservations for a big merge, little to give back for
// a small one. True when the file system had not the room.
bool MergedPairs::ReserveAhead(PendingOutputFile& file, std::uint64_t end,
                               Reservation& reservation) {
  if (!reservation.possible || end <= reservation.end) return false;
  constexpr std::uint64_t kLeast = 1 << 20;
  constexpr std::uint64_t kMost = 128 << 20;
  const std::uint64_t reserveTo = end + std::clamp(end, kLeast, kMost);
  const int errorNumber = file.Reserve(reserveTo);
  reservation.possible = errorNumber == 0;
  if (errorNumber == 0) reservation.end = reserveTo;
  return errorNumber != 0 && errorNumber != EOPNOTSUPP;
}

// Once the disk has not the room reserved ahead, what either file holds
// past its claims would keep the room the bytes to come need: it is given
// back, and the merge goes on with buffered writes into the room there is.
void MergedPairs::GiveBackReservations(Pair& pair) {
  for (auto [file, end, reservation] : {std::tie(*pair.mif, pair.mifEnd, pair.mifReserved),
                                        std::tie(*pair.mid, pair.midEnd, pair.midReserved)}) {
    reservation.possible = false;
    if (reservation.end > end && file.SetSize(end)) reservation.end = end;
  }
}

bool MergedPairs::FinishFile(PendingOutputFile& file, std::uint64_t end,
                             const Reservation& reservation) {
  if (!file.Finish()) return false;
  return reservation.end == 0 || file.SetSize(end);
}

// A worker's memory for the blocks of its rooms, the .mif's and the .mid's,
// which it fills one job at a time. Taken anew for each room, 1 MB blocks
// freed on one thread and the next taken on another stayed with the
// allocator's arenas: 140 MB for 15 workers. The .mif's are large enough
// that its direct writes come near the disk's rate; a square's .mid holds
// about a sixteenth of its .mif.
struct MergedPairs::StagedBlocks {
  DirectBlocks mif{1024 * 1024};
  DirectBlocks mid{128 * 1024};
};

MergedPairs::~MergedPairs() = default;

// Kept here, not in a thread_local: glibc ends the process when it finds
// no memory to register a thread's destructor, where this throws.
MergedPairs::StagedBlocks& MergedPairs::BlocksOfThisWorker() {
  std::unique_ptr<StagedBlocks>& blocks = blocksOfWorker_[std::this_thread::get_id()];
  if (!blocks) blocks = std::make_unique<StagedBlocks>();
  return *blocks;
}

MergedPairs::Room MergedPairs::Claim(std::size_t jobIndex, std::uint64_t mifBytes,
                                     std::uint64_t midBytes) {
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  Room room;
  if (!WaitForTurn(lock, jobIndex)) {
    room.stopped = true;
    return room;
  }
  const std::uint64_t mifAt = pair.mifEnd;
  const std::uint64_t midAt = pair.midEnd;
  pair.mifEnd += mifBytes;
  pair.midEnd += midBytes;
  // The turn ends whatever comes of the claim, or the next jobs would wait
  // for ever.
  try {
    room = RoomAt(pair, mifAt, mifBytes, midAt, midBytes);
  } catch (const std::bad_alloc&) {
    room = Room();
    room.failure = kOutOfMemory;
  }
  EndTurn(pair, jobIndex);
  return room;
}

MergedPairs::Room MergedPairs::RoomAt(Pair& pair, std::uint64_t mifAt, std::uint64_t mifBytes,
                                      std::uint64_t midAt, std::uint64_t midBytes) {
  Room room;
  room.mifPath = pair.mif->FinalPath();
  room.midPath = pair.mid->FinalPath();
  if (pair.mif->IsOpen() && pair.mid->IsOpen()) {
    if ((pair.mifDirect && ReserveAhead(*pair.mif, pair.mifEnd, pair.mifReserved)) ||
        (pair.midDirect && ReserveAhead(*pair.mid, pair.midEnd, pair.midReserved))) {
      GiveBackReservations(pair);
    }
    room.mif = std::make_unique<PositionedWrites>(
        *pair.mif, mifAt, mifBytes,
        pair.mifDirect && pair.mifReserved.possible ? &BlocksOfThisWorker().mif : nullptr);
    room.mid = std::make_unique<PositionedWrites>(
        *pair.mid, midAt, midBytes,
        pair.midDirect && pair.midReserved.possible ? &BlocksOfThisWorker().mid : nullptr);
  } else {
    room.failure = pair.failure;
  }
  return room;
}

void MergedPairs::Finished(std::size_t jobIndex, const std::string& failure, int objectCount) {
  {
    const std::lock_guard guard(mutex_);
    Pair& pair = pairs_[pairOfJob_[jobIndex]];
    if (failure.empty()) {
      ++pair.squaresWritten;
      pair.objectsWritten += static_cast<std::uint64_t>(objectCount);
    } else {
      Fail(pair, failure);
    }
  }
  SquareDone(jobIndex);
}

void MergedPairs::Settle(std::size_t jobIndex, bool adds) {
  if (!Merges(jobIndex)) return;
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  if (claimed_[jobIndex] || !WaitForTurn(lock, jobIndex)) return;
  if (adds) Fail(pair, "not every tile of it was converted");
  EndTurn(pair, jobIndex);
  lock.unlock();
  SquareDone(jobIndex);
}

std::vector<MergedPairs::Outcome> MergedPairs::Commit(const std::string& runFailure) {
  std::vector<Outcome> outcomes;
  for (Pair& pair : pairs_) {
    Outcome& outcome = outcomes.emplace_back();
    outcome.mifPath = pair.mif->FinalPath();
    outcome.names = outcome.mifPath + " and " + pair.mid->FinalPath();
    outcome.squares = pair.squaresWritten;
    outcome.objects = pair.objectsWritten;
    outcome.failure = pair.failure;
    if (outcome.failure.empty()) outcome.failure = runFailure;
    if (outcome.failure.empty() && (pair.turn < pair.jobCount || StopRequested())) {
      outcome.failure = "the run was stopped";
    }
    if (!outcome.failure.empty()) continue;
    outcome.failure = WriteTail(pair);
    outcome.objects = pair.objectsWritten;
    if (!outcome.failure.empty()) continue;
    // An earlier pair of the name is worth more than one of no object.
    outcome.empty = pair.objectsWritten == 0 && !keepEmpty_;
    if (!outcome.empty) outcome.failure = FinishAndCommit(pair);
  }
  return outcomes;
}

namespace {

// Bytes written one after another from `offset` on, past the buffer.
class AppendedWrites : public ByteDestination {
 public:
  AppendedWrites(PendingOutputFile& file, std::uint64_t offset) : file_(file), offset_(offset) {}

  int Write(std::span<const char> bytes) override {
    const int errorNumber = file_.WriteAt(bytes, offset_);
    offset_ += bytes.size();
    return errorNumber;
  }
  std::uint64_t Offset() const { return offset_; }

 private:
  PendingOutputFile& file_;
  std::uint64_t offset_;
};

}  // namespace

std::string MergedPairs::WriteTail(Pair& pair) {
  if (!tail_) return {};
  AppendedWrites mifWrites(*pair.mif, pair.mifEnd);
  AppendedWrites midWrites(*pair.mid, pair.midEnd);
  OutputBuffer mif(mifWrites);
  OutputBuffer mid(midWrites);
  const TailWritten written = tail_(pair.kind, mif, mid);
  if (!mif.Flush()) return FileErrorText("Cannot write", pair.mif->FinalPath(), mif.ErrorNumber());
  if (!mid.Flush()) return FileErrorText("Cannot write", pair.mid->FinalPath(), mid.ErrorNumber());
  pair.mifEnd = mifWrites.Offset();
  pair.midEnd = midWrites.Offset();
  pair.objectsWritten += written.objects;
  if (!written.needsVersion450) return {};
  const std::string_view line = MifMidWriter::VersionLineFor450();
  if (const int errorNumber = pair.mif->WriteAt(line, 0); errorNumber != 0) {
    return FileErrorText("Cannot write", pair.mif->FinalPath(), errorNumber);
  }
  return {};
}

std::string MergedPairs::FinishAndCommit(Pair& pair) {
  if (!FinishFile(*pair.mif, pair.mifEnd, pair.mifReserved) ||
      !FinishFile(*pair.mid, pair.midEnd, pair.midReserved)) {
    return !pair.mif->Error().empty() ? pair.mif->Error() : pair.mid->Error();
  }
  if (pair.picture && !pair.picture->Finish()) {
    return pair.picture->Failure() + " " + pair.png->FinalPath();
  }
  std::vector<PendingOutputFile*> beside;
  if (pair.png) beside = {pair.png.get(), pair.world.get(), pair.auxiliary.get()};
  for (PendingOutputFile* file : beside) {
    if (!file->Finish()) return file->Error();
  }
  const FolderLock lock(FolderOf(pair.mif->FinalPath()));
  if (!lock.Failure().empty()) return lock.Failure();
  KeptGroup replaced;
  return CommitPair(*pair.mif, *pair.mid, beside, nullptr, replaced);
}

}  // namespace globetile::cli
