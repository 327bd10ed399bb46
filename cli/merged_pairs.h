#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/tile_inputs.h"
#include "engine/files/direct_blocks.h"
#include "engine/files/pending_output_file.h"
#include "engine/preview/merged_picture.h"
#include "engine/seams/object_layer.h"
#include "engine/tile/geo_box.h"

namespace globetile::cli {

// The path of the merged pair of `kind`, less ".mif" or ".mid": `name`, the
// kind's letter and `layer`'s suffix (none: the cells') in `destination`.
std::string MergedPairBase(const std::string& destination, const std::string& name, TileKind kind,
                           const ObjectLayer* layer = nullptr);

// The pairs of --merge NAME: one per kind among the jobs (NAMEa.mif and
// NAMEa.mid for the average ...), each with one header and then the objects
// of its jobs in the order of the run's report. A job claims the room for
// its objects once every earlier job of its kind has claimed its own, and
// writes them there with positioned writes, so that the workers fill one
// pair at once as they would fill many. A pair is committed at the end only
// when every job of its kind had its objects written. With previews, each
// pair gets one picture of the box its squares span, or of a --box, with its
// world file.
class MergedPairs {
 public:
  // Nothing is merged when `name` is empty; pictures are drawn in
  // `previewColours` where given; with `keepEmpty`, a pair with no object
  // is written too; with `box`, the pictures span it; with `layer`, the
  // pairs hold its shapes. A job waiting for its turn gives up once
  // `stopRequested` says so.
  MergedPairs(const std::string& name, const std::string& destination,
              const std::vector<TileJob>& jobs, const ValueColours* previewColours, bool keepEmpty,
              std::function<bool()> stopRequested, const std::optional<GeoBox>& box = std::nullopt,
              const ObjectLayer* layer = nullptr);

  ~MergedPairs();
  MergedPairs(const MergedPairs&) = delete;
  MergedPairs& operator=(const MergedPairs&) = delete;

  bool MergesAny() const { return !pairs_.empty(); }

  bool Merges(std::size_t jobIndex) const { return pairOfJob_[jobIndex] != kNoPair; }

  // Where job `jobIndex` paints its square in its pair's picture; none
  // without previews.
  std::unique_ptr<PixelRows> PictureRows(std::size_t jobIndex);

  // A job's part of a merged file: the bytes go to their place one after
  // another, whatever the other threads write meanwhile, and never past it.
  // Buffered writes into one file take its lock in turn, and the page
  // cache's pages are found under it: with many workers the merge took
  // twice as long as the pairs they write on their own. So where the file
  // takes direct writes, the blocks that lie wholly in the part go that way,
  // gathered in `staged`; the part's first and last bytes, in blocks it
  // shares with its neighbours, go through the page cache, which puts the
  // neighbours' bytes together.
  class PositionedWrites : public ByteDestination {
   public:
    // `staged` is null where the file takes no direct writes.
    PositionedWrites(PendingOutputFile& file, std::uint64_t offset, std::uint64_t size,
                     const DirectBlocks* staged);

    int Write(std::span<const char> bytes) override;
    // Whether exactly the room's bytes came.
    bool Filled() const { return offset_ == end_; }
    // Back to the room's first byte, for a job that writes its objects again.
    void Rewind();

   private:
    int WriteDirect(std::span<const char> bytes);
    int WriteStaged();

    PendingOutputFile& file_;
    std::uint64_t begin_;
    std::uint64_t offset_;  // where the next byte goes
    std::uint64_t end_;
    std::uint64_t directBegin_;  // the blocks between these go directly
    std::uint64_t directEnd_;
    std::span<char> staged_;
    std::size_t stagedBytes_ = 0;
    std::uint64_t stagedAt_ = 0;  // where the staged bytes go
  };

  // The room a job claimed in its pair's files, where its objects go.
  struct Room {
    std::unique_ptr<PositionedWrites> mif;
    std::unique_ptr<PositionedWrites> mid;
    std::string mifPath;
    std::string midPath;
    std::string failure;   // the pair's files could not be made
    bool stopped = false;  // the run was asked to stop before the job's turn came
  };

  // Waits for the turn of job `jobIndex`, then claims the room for its
  // objects, `mifBytes` and `midBytes` long, and ends its turn. A job claims
  // once: its turn does not come again.
  Room Claim(std::size_t jobIndex, std::uint64_t mifBytes, std::uint64_t midBytes);

  // A job that claimed its room has written `objectCount` objects into it,
  // "" or what failed.
  void Finished(std::size_t jobIndex, const std::string& failure, int objectCount);

  // Ends the job's turn where it claimed no room: a job that failed or
  // stopped leaves its pair short, a square left out as empty does not.
  void Settle(std::size_t jobIndex, bool adds);

  // What became of one pair at the end of the run.
  struct Outcome {
    std::string names;  // "maps/regiona.mif and maps/regiona.mid"
    std::string mifPath;
    std::size_t squares = 0;  // merged into it
    std::uint64_t objects = 0;
    std::string failure;  // why it was not written
    bool empty = false;   // not written, and no failure: it would hold no object
    bool Written() const { return failure.empty() && !empty; }
  };

  // What a pair's tail added: objects written after those of its jobs, once
  // they are all in (the polygons joined across their squares' edges).
  struct TailWritten {
    std::uint64_t objects = 0;
    bool needsVersion450 = false;  // the header's first line says so then
  };
  using TailWriter =
      std::function<TailWritten(TileKind kind, OutputBuffer& mif, OutputBuffer& mid)>;

  // Each pair that is committed gets `tail`'s objects at its end.
  void SetTail(TailWriter tail) { tail_ = std::move(tail); }

  // Commits each pair that is whole, once the run is over, unless
  // `runFailure` says why none may be (an input it lacks, a damaged file)
  // or a stop is requested before the pair's commit begins; a commit once
  // begun is finished whatever comes.
  std::vector<Outcome> Commit(const std::string& runFailure);

 private:
  static constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

  // The room reserved ahead of the claims in one of a pair's files, where
  // the file system can.
  struct Reservation {
    std::uint64_t end = 0;  // how far the file may reach past its claims; 0: no farther
    bool possible = true;
  };

  struct Pair {
    TileKind kind = TileKind::kAverage;
    std::unique_ptr<PendingOutputFile> mif;
    std::unique_ptr<PendingOutputFile> mid;
    std::size_t jobCount = 0;
    std::size_t turn = 0;  // the position, among the pair's jobs, of the next to claim
    std::uint64_t mifEnd = 0;
    std::uint64_t midEnd = 0;
    Reservation mifReserved;
    Reservation midReserved;
    bool mifDirect = false;  // the file takes direct writes
    bool midDirect = false;
    std::string failure;  // the first, where anything failed
    bool whole = true;
    std::size_t squaresWritten = 0;
    std::uint64_t objectsWritten = 0;
    std::unique_ptr<PendingOutputFile> png;
    std::unique_ptr<PendingOutputFile> world;
    std::unique_ptr<PendingOutputFile> auxiliary;
    std::unique_ptr<MergedPicture> picture;
  };

  static bool ReserveAhead(PendingOutputFile& file, std::uint64_t end, Reservation& reservation);
  static void GiveBackReservations(Pair& pair);
  static bool FinishFile(PendingOutputFile& file, std::uint64_t end,
                         const Reservation& reservation);
  std::string FinishAndCommit(Pair& pair);
  std::string WriteTail(Pair& pair);
  void StartPicture(Pair& pair, const std::string& base, const std::vector<std::size_t>& jobs,
                    const ValueColours& colours);
  void SquareDone(std::size_t jobIndex);
  bool WaitForTurn(std::unique_lock<std::mutex>& lock, std::size_t jobIndex);
  bool StopRequested() const;
  void EndTurn(Pair& pair, std::size_t jobIndex);
  void Fail(Pair& pair, std::string_view failure);
  // The room a claim takes at the offsets given; called under the lock.
  Room RoomAt(Pair& pair, std::uint64_t mifAt, std::uint64_t mifBytes, std::uint64_t midAt,
              std::uint64_t midBytes);

  const std::vector<TileJob>& jobs_;
  const bool keepEmpty_;
  const std::optional<GeoBox> box_;
  std::function<bool()> stopRequested_;
  TailWriter tail_;
  std::vector<Pair> pairs_;
  std::vector<std::size_t> pairOfJob_;
  std::vector<std::size_t> positionOfJob_;  // among the jobs of its pair
  std::vector<bool> claimed_;
  std::mutex mutex_;
  // Each job waits on the one for its position: a turn that passes wakes the
  // job whose turn comes, not every waiting worker.
  std::array<std::condition_variable, 32> turnCame_;
  struct StagedBlocks;
  StagedBlocks& BlocksOfThisWorker();  // under the lock
  std::map<std::thread::id, std::unique_ptr<StagedBlocks>> blocksOfWorker_;
};

}  // namespace globetile::cli
