/*
 * Lets many workers fill one .mif and .mid per group at once. A job first settles how many bytes
 * it needs, claims that much of both files in its turn, and writes after the turn has ended, so
 * that only the claims wait for one another. Commit then takes the pairs in group order and hands
 * each group the steps that write the tail, mend the version line, finish the files and commit
 * them. Failures travel as text, where empty means none.
 */
#include "engine/mif/merged_mif_pairs.h"

#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/out_of_memory.h"
#include "engine/files/pair_commit.h"
#include "engine/mif/mif_writer.h"
#include "engine/mif/output_names.h"

namespace globetile {

namespace {

// Counts what it is given: the size of a text, without keeping it.
class ByteCount : public ByteDestination {
 public:
  // 0 is the error number of a write that went well, so a count never fails.
  int Write(std::span<const char> bytes) override {
    count += bytes.size();
    return 0;
  }
  std::uint64_t count = 0;
};

std::string FlushFailure(OutputBuffer& buffer, const std::string& path) {
  return buffer.Flush() ? std::string() : FileErrorText("Cannot write", path, buffer.ErrorNumber());
}

// Bytes written after every part of a file, one after another.
class AppendedWrites : public ByteDestination {
 public:
  explicit AppendedWrites(PartedFile& file) : file_(file) {}
  int Write(std::span<const char> bytes) override { return file_.Append(bytes); }

 private:
  PartedFile& file_;
};

}  // namespace

MergedMifPairs::MergedMifPairs(const MergeRequest& request,
                               std::shared_ptr<const ValueColours> palette,
                               const ObjectLayer* layer)
    : groups_(request.jobs),
      keepEmpty_(request.keepEmpty),
      palette_(std::move(palette)),
      layer_(layer),
      tail_(request.tail) {
  pairs_.reserve(groups_.kinds.size());
  for (std::size_t group = 0; group < groups_.kinds.size(); ++group) {
    const OutputNames names =
        WithLayerSuffix(MergedOutputNames(request.name, groups_.kinds[group]), layer_);
    // Held by pointer, since a Pair holds an atomic and so cannot be moved into a vector's own
    // storage.
    Pair& pair = *pairs_.emplace_back(
        std::make_unique<Pair>(PathInDirectory(request.folder, names.mifFileName),
                               PathInDirectory(request.folder, names.midFileName),
                               groups_.jobsOf[group].size(), request.stopRequested));
    Begin(pair, groups_.kinds[group]);
  }
}

// Called before any thread runs.
void MergedMifPairs::Begin(Pair& pair, TileKind kind) {
  PendingOutputFile& mif = pair.mif.File();
  PendingOutputFile& mid = pair.mid.File();
  const std::string header = MifHeader(kind, layer_);
  // Either file failing fails the whole pair, and its parts are then never begun; RoomOf looks
  // again whether both files are open before it makes a part.
  if (!mif.IsOpen() || !mid.IsOpen()) {
    pair.group.Fail(!mif.IsOpen() ? mif.Error() : mid.Error());
  } else if (const int errorNumber = mif.WriteAt(header, 0); errorNumber != 0) {
    pair.group.Fail(FileErrorText("Cannot write", mif.FinalPath(), errorNumber));
  } else {
    // The .mif's parts start after its header; the .mid has none, so its parts start at byte 0.
    pair.mif.BeginPartsAt(header.size());
    pair.mid.BeginPartsAt(0);
  }
}

// Shapes are formed once, before the turn, and their text held until it
// comes; cells are counted before it and formed again into the room.
MergedOutput::Added MergedMifPairs::Add(std::size_t job, const ObjectForming& form) {
  // Only for a job that Merges: any other has kNone here, which is not a group.
  Pair& pair = *pairs_[groups_.groupOf[job]];
  FormedText* const text = layer_ ? &texts_.OfThisWorker() : nullptr;
  std::uint64_t mifBytes = 0;
  std::uint64_t midBytes = 0;
  const FormedObjects formed = text ? FormText(form, *text) : CountBytes(form, mifBytes, midBytes);
  // A job that leaves here has not taken its turn, and Take holds back every later position until
  // that turn is taken and ended.
  if (!formed.failure.empty()) return {formed.failure};
  if (text) {
    mifBytes = text->mif.Text().size();
    midBytes = text->mid.Text().size();
  }
  Room room;
  {
    // The inner braces bound the turn: it ends as `turn` goes, before anything is written, so that
    // the next job can claim while this one writes.
    std::optional<RunOrderTurns::Turn> turn = pair.group.Turns().Take(groups_.positionOf[job]);
    if (!turn) return {.failure = {}, .stopped = true};
    try {
      room = RoomOf(pair, mifBytes, midBytes);
    } catch (const std::bad_alloc&) {
      // Drops a half-made room, so that no part of it is used. The failure is carried on instead
      // of thrown, so that the job still reaches JobWritten.
      room = Room();
      room.failure = kOutOfMemory;
    }
  }
  std::string failure = room.failure;
  int objectCount = 0;
  if (failure.empty()) {
    try {
      failure =
          text ? CopyIntoRoom(room, pair, *text) : WriteIntoRoom(room, pair, form, objectCount);
    } catch (const std::bad_alloc&) {
      failure = kOutOfMemory;
    }
  }
  // CopyIntoRoom reports no count, so that of a formed text is taken here; a failed job counts 0
  // objects either way.
  if (text) objectCount = failure.empty() ? text->objectCount : 0;
  pair.group.JobWritten(failure, objectCount);
  return {failure};
}

FormedObjects MergedMifPairs::CountBytes(const ObjectForming& form, std::uint64_t& mifBytes,
                                         std::uint64_t& midBytes) {
  ByteCount mifCount;
  ByteCount midCount;
  OutputBuffer mif(mifCount);
  OutputBuffer mid(midCount);
  MifMidWriter writer(mif, mid, palette_.get());
  AnyGridTarget target(writer);
  const FormedObjects counted = form(target, false);
  // The counts are read only after both flushes, as text still in a buffer has not been counted.
  mif.Flush();
  mid.Flush();
  mifBytes = mifCount.count;
  midBytes = midCount.count;
  return counted;
}

// The worker's text of its last job gives way to this one's, in the memory
// it took.
FormedObjects MergedMifPairs::FormText(const ObjectForming& form, FormedText& text) {
  text.mif.Clear();
  text.mid.Clear();
  MifMidWriter writer(text.mif.Buffer(), text.mid.Buffer(), palette_.get());
  AnyGridTarget target(writer);
  const FormedObjects formed = form(target, true);
  // Kept with the text because the writer goes at the end of this method; CopyIntoRoom passes it
  // on to the pair.
  text.needsVersion450 = writer.NeedsVersion450();
  text.objectCount = formed.objectCount;
  return formed;
}

// Called in the job's turn: the claim's offsets follow the claims before it.
MergedMifPairs::Room MergedMifPairs::RoomOf(Pair& pair, std::uint64_t mifBytes,
                                            std::uint64_t midBytes) {
  // Both claims belong to one turn, which keeps the rows of the .mid in the order of the .mif's
  // objects. After a header of 200 bytes and claims of 1000 and 500, the next job's .mif room
  // starts at 1700.
  const std::uint64_t mifAt = pair.mif.Claim(mifBytes);
  const std::uint64_t midAt = pair.mid.Claim(midBytes);
  Room room;
  if (!pair.mif.File().IsOpen() || !pair.mid.File().IsOpen()) {
    room.failure = pair.group.Failure();
    return room;
  }
  ReserveAheadOfClaims({&pair.mif, &pair.mid});
  // The parts are made over this worker's own blocks, so a room must be written before the same
  // worker claims its next.
  const StagedBlocks& blocks = blocks_.OfThisWorker();
  room.mif = pair.mif.Part(mifAt, mifBytes, blocks.mif);
  room.mid = pair.mid.Part(midAt, midBytes, blocks.mid);
  return room;
}

std::string MergedMifPairs::WriteIntoRoom(Room& room, Pair& pair, const ObjectForming& form,
                                          int& objectCount) {
  OutputBuffer mif(*room.mif);
  OutputBuffer mid(*room.mid);
  MifMidWriter writer(mif, mid, palette_.get());
  AnyGridTarget target(writer);
  const FormedObjects written = form(target, true);
  if (!written.failure.empty()) return written.failure;
  // Several workers may set this at once, hence the atomic; it is never set back to false.
  if (writer.NeedsVersion450()) pair.needsVersion450 = true;
  const std::string& mifPath = pair.mif.File().FinalPath();
  // Both buffers are flushed before the rooms are asked whether they are filled, since text still
  // held back has not reached them.
  if (std::string failure = FlushFailure(mif, mifPath); !failure.empty()) return failure;
  if (std::string failure = FlushFailure(mid, pair.mid.File().FinalPath()); !failure.empty()) {
    return failure;
  }
  // Both formings read the same values, unless the tile changed in between.
  if (!room.mif->Filled() || !room.mid->Filled()) {
    // Counted as 1000 bytes but formed again as 990, a room would keep ten bytes in the middle of
    // the file that no object wrote.
    return "The tile changed while it was converted; " + mifPath + " would not hold it";
  }
  objectCount = written.objectCount;
  return {};
}

std::string MergedMifPairs::CopyIntoRoom(Room& room, Pair& pair, FormedText& text) {
  if (text.needsVersion450) pair.needsVersion450 = true;
  // No look at Filled is needed here: the rooms were claimed with the sizes of these very texts.
  for (const auto& [part, formed, file] :
       {std::tuple{room.mif.get(), &text.mif, &pair.mif}, {room.mid.get(), &text.mid, &pair.mid}}) {
    if (const int errorNumber = part->Write(formed->Text()); errorNumber != 0) {
      return FileErrorText("Cannot write", file->File().FinalPath(), errorNumber);
    }
  }
  return {};
}

bool MergedMifPairs::EndTurn(std::size_t job, bool meantToAdd) {
  // The first test also keeps a job without a group from being used as an index; such a job gets
  // false.
  return Merges(job) &&
         pairs_[groups_.groupOf[job]]->group.EndTurn(groups_.positionOf[job], meantToAdd);
}

void MergedMifPairs::Fail(TileKind kind, std::string_view failure) {
  pairs_[GroupOfKind(groups_.kinds, kind)]->group.Fail(failure);
}

// The objects that follow every job's, written past the parts.
std::string MergedMifPairs::WriteTail(Pair& pair, TileKind kind, std::uint64_t& objects) {
  // Appending needs no room, so the tail is formed once without counting its bytes, but it must
  // come after the last claim.
  AppendedWrites mifWrites(pair.mif);
  AppendedWrites midWrites(pair.mid);
  OutputBuffer mif(mifWrites);
  OutputBuffer mid(midWrites);
  MifMidWriter writer(mif, mid, palette_.get());
  objects += tail_(kind, writer);
  if (std::string failure = FlushFailure(mif, pair.mif.File().FinalPath()); !failure.empty()) {
    return failure;
  }
  if (std::string failure = FlushFailure(mid, pair.mid.File().FinalPath()); !failure.empty()) {
    return failure;
  }
  // MendVersion reads this flag, so the tail has to be written before the pair is finished.
  if (writer.NeedsVersion450()) pair.needsVersion450 = true;
  return {};
}

// A layer's version line is as long as the one that replaces it.
std::string MergedMifPairs::MendVersion(Pair& pair) {
  // Left to the end because any job, or the tail, may turn out to hold the long object, while the
  // header was written before all of them.
  if (!pair.needsVersion450) return {};
  PendingOutputFile& mif = pair.mif.File();
  if (const int errorNumber = mif.WriteAt(MifMidWriter::VersionLineFor450(), 0); errorNumber != 0) {
    return FileErrorText("Cannot write", mif.FinalPath(), errorNumber);
  }
  return {};
}

std::vector<MergedOutcome> MergedMifPairs::Commit(const std::string& runFailure,
                                                  const BesideGroup& beside) {
  std::vector<MergedOutcome> outcomes;
  for (std::size_t index = 0; index < pairs_.size(); ++index) {
    Pair& pair = *pairs_[index];
    PendingOutputFile& mif = pair.mif.File();
    PendingOutputFile& mid = pair.mid.File();
    // Filled by `beside` within finish and read by commit, so finish has to run first. The lambdas
    // hold references to this round's locals and must not outlive it.
    std::vector<PendingOutputFile*> besideFiles;
    const auto tail = [&](std::uint64_t& objects) {
      return WriteTail(pair, groups_.kinds[index], objects);
    };
    const auto finish = [&]() -> std::string {
      if (std::string failure = MendVersion(pair); !failure.empty()) return failure;
      // The .mid is not finished once the .mif has failed, so the .mif's error, where there is
      // one, is the one to report.
      if (!pair.mif.Finish() || !pair.mid.Finish()) {
        return !mif.Error().empty() ? mif.Error() : mid.Error();
      }
      return beside ? beside(groups_.kinds[index], besideFiles) : std::string();
    };
    const auto commit = [&] {
      KeptGroup replaced;
      return CommitPair(mif, mid, besideFiles, nullptr, replaced);
    };
    // A request without a tail passes an empty function, as WriteTail calls tail_ without looking
    // whether it is set.
    outcomes.push_back(pair.group.Commit(
        {mif.FinalPath() + " and " + mid.FinalPath(), mif.FinalPath()}, runFailure, keepEmpty_,
        tail_ ? std::function<std::string(std::uint64_t&)>(tail) : nullptr, finish, commit));
  }
  return outcomes;
}

}  // namespace globetile
