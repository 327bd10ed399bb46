#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/files/direct_blocks.h"
#include "engine/files/text_output.h"
#include "engine/merge/kind_groups.h"
#include "engine/merge/merged_group.h"
#include "engine/merge/parted_file.h"
#include "engine/merge/per_worker.h"
#include "engine/merge/positioned_writes.h"
#include "engine/output/merged_output.h"
#include "engine/seams/object_layer.h"

namespace globetile {

// The pairs of a merge as MIF writes them: one a kind (NAMEa.mif and
// NAMEa.mid for the average ...), each with one header and then the
// objects of its jobs in the run's order. A job of cells forms its objects
// twice: first only to count their bytes, which claims their room in its
// turn, then straight into that room with positioned writes, so that the
// workers fill one pair at once as they would fill many, and memory holds
// no square's text. A job of a layer's shapes, whose tracing costs far more
// than its text, forms them once into its worker's memory and copies that
// text into its room.
class MergedMifPairs : public MergedOutput {
 public:
  // Objects take the colours of `palette` where given, else the five-colour
  // cycle; with `layer`, the pairs hold its shapes, under its names and
  // columns.
  MergedMifPairs(const MergeRequest& request, std::shared_ptr<const ValueColours> palette,
                 const ObjectLayer* layer = nullptr);

  bool MergesAny() const override { return !pairs_.empty(); }
  bool Merges(std::size_t job) const override { return groups_.groupOf[job] != KindGroups::kNone; }
  Added Add(std::size_t job, const ObjectForming& form) override;
  bool EndTurn(std::size_t job, bool meantToAdd) override;
  void Fail(TileKind kind, std::string_view failure) override;
  std::vector<MergedOutcome> Commit(const std::string& runFailure,
                                    const BesideGroup& beside) override;

 private:
  struct Pair {
    Pair(const std::string& mifPath, const std::string& midPath, std::size_t jobCount,
         const std::function<bool()>& stopRequested)
        : mif(mifPath), mid(midPath), group(jobCount, stopRequested) {}
    PartedFile mif;
    PartedFile mid;
    MergedGroup group;
    // An object of the pair has more nodes than MapInfo 3 takes: its header
    // says Version 450 at the end.
    std::atomic<bool> needsVersion450 = false;
  };

  // The room a job claimed in its pair's files, where its objects go.
  struct Room {
    std::unique_ptr<PositionedWrites> mif;
    std::unique_ptr<PositionedWrites> mid;
    std::string failure;  // the pair's files could not be made
  };

  // A worker's memory for the blocks of its rooms, the .mif's and the
  // .mid's, which it fills one job at a time. The .mif's are large enough
  // that its direct writes come near the disk's rate; a square's .mid holds
  // about a sixteenth of its .mif.
  struct StagedBlocks {
    DirectBlocks mif{1024 * 1024};
    DirectBlocks mid{128 * 1024};
  };

  // A job's text, formed once, until its room is claimed.
  struct FormedText {
    TextOutput mif;
    TextOutput mid;
    int objectCount = 0;
    bool needsVersion450 = false;
  };

  void Begin(Pair& pair, TileKind kind);
  FormedObjects CountBytes(const ObjectForming& form, std::uint64_t& mifBytes,
                           std::uint64_t& midBytes);
  FormedObjects FormText(const ObjectForming& form, FormedText& text);
  std::string WriteTail(Pair& pair, TileKind kind, std::uint64_t& objects);
  std::string MendVersion(Pair& pair);
  Room RoomOf(Pair& pair, std::uint64_t mifBytes, std::uint64_t midBytes);
  std::string WriteIntoRoom(Room& room, Pair& pair, const ObjectForming& form, int& objectCount);
  std::string CopyIntoRoom(Room& room, Pair& pair, FormedText& text);

  const KindGroups groups_;
  const bool keepEmpty_;
  const std::shared_ptr<const ValueColours> palette_;
  const ObjectLayer* const layer_;
  const std::function<std::uint64_t(TileKind, ObjectSink&)> tail_;
  std::vector<std::unique_ptr<Pair>> pairs_;  // by group
  PerWorker<StagedBlocks> blocks_;
  PerWorker<FormedText> texts_;
};

}  // namespace globetile
