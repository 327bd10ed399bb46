#include "cli/merged_pairs.h"

#include <map>

#include "engine/common/directory_text.h"
#include "engine/common/file_error.h"
#include "engine/common/folder_lock.h"
#include "engine/common/pair_commit.h"
#include "engine/mif/output_names.h"
#include "engine/pass/conversion_pass.h"

namespace globetile::cli {

MergedPairs::MergedPairs(const std::string& name, const std::string& destination,
                         const std::vector<TileJob>& jobs)
    : pairOfJob_(jobs.size(), kNoPair), positionOfJob_(jobs.size()), claimed_(jobs.size()) {
  if (name.empty()) return;
  std::map<std::string, std::size_t> pairOfKind;
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    const TileJob& job = jobs[index];
    if (!job.problem.empty()) continue;
    const std::string& kind = job.settings.dataKind;
    const auto [found, isNew] = pairOfKind.emplace(kind, pairs_.size());
    if (isNew) {
      // The kind's letter as a tile of that kind would name its pair.
      const OutputNames names = DeriveOutputNames("XXXXXXX." + kind);
      const std::string letter = names.mifFileName.substr(7, 1);
      Pair& pair = pairs_.emplace_back();
      pair.mif =
          std::make_unique<PendingOutputFile>(PathInDirectory(destination, name + letter + ".mif"));
      pair.mid =
          std::make_unique<PendingOutputFile>(PathInDirectory(destination, name + letter + ".mid"));
      const std::string header = PairHeader(kind);
      if (!pair.mif->IsOpen() || !pair.mid->IsOpen()) {
        pair.failure = !pair.mif->IsOpen() ? pair.mif->Error() : pair.mid->Error();
        pair.whole = false;
      } else {
        pair.failure = Written(pair, *pair.mif, header, 0);
      }
      pair.mifEnd = header.size();
    }
    pairOfJob_[index] = found->second;
    positionOfJob_[index] = pairs_[found->second].jobCount++;
  }
}

// Jobs are taken in order, so every earlier job of the kind is under way
// and ends its turn, whatever becomes of it.
void MergedPairs::WaitForTurn(std::unique_lock<std::mutex>& lock, std::size_t jobIndex) {
  const Pair& pair = pairs_[pairOfJob_[jobIndex]];
  turnPassed_.wait(lock, [&] { return pair.turn == positionOfJob_[jobIndex]; });
}

void MergedPairs::EndTurn(Pair& pair, std::size_t jobIndex) {
  claimed_[jobIndex] = true;
  ++pair.turn;
  turnPassed_.notify_all();
}

std::string MergedPairs::Written(Pair& pair, PendingOutputFile& file, std::string_view bytes,
                                 std::uint64_t offset) {
  if (const int errorNumber = file.WriteAt(bytes, offset); errorNumber != 0) {
    const std::string failure = FileErrorText("Cannot write", file.FinalPath(), errorNumber);
    const std::lock_guard guard(mutex_);
    if (pair.whole) pair.failure = failure;
    pair.whole = false;
    return failure;
  }
  return {};
}

std::string MergedPairs::Add(std::size_t jobIndex, std::string_view mif, std::string_view mid) {
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  WaitForTurn(lock, jobIndex);
  const std::uint64_t mifOffset = pair.mifEnd;
  const std::uint64_t midOffset = pair.midEnd;
  pair.mifEnd += mif.size();
  pair.midEnd += mid.size();
  const bool open = pair.mif->IsOpen() && pair.mid->IsOpen();
  const std::string openFailure = pair.failure;
  EndTurn(pair, jobIndex);
  lock.unlock();
  if (!open) return openFailure;
  if (std::string failure = Written(pair, *pair.mif, mif, mifOffset); !failure.empty()) {
    return failure;
  }
  return Written(pair, *pair.mid, mid, midOffset);
}

void MergedPairs::Settle(std::size_t jobIndex, bool adds) {
  if (!Merges(jobIndex)) return;
  Pair& pair = pairs_[pairOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  if (claimed_[jobIndex]) return;
  WaitForTurn(lock, jobIndex);
  if (adds && pair.whole) {
    pair.whole = false;
    pair.failure = "not every tile of it was converted";
  }
  EndTurn(pair, jobIndex);
}

std::vector<std::string> MergedPairs::Commit(bool inputsSound) {
  std::vector<std::string> failures;
  for (Pair& pair : pairs_) {
    const std::string names = pair.mif->FinalPath() + " and " + pair.mid->FinalPath();
    std::string failure = pair.failure;
    if (failure.empty() && !inputsSound) failure = "a GLOBE 1.0 file it takes from was damaged";
    if (failure.empty() && pair.turn < pair.jobCount) failure = "the run was stopped";
    if (failure.empty() && (!pair.mif->Finish() || !pair.mid->Finish())) {
      failure = !pair.mif->Error().empty() ? pair.mif->Error() : pair.mid->Error();
    }
    if (failure.empty()) {
      const FolderLock lock(FolderOf(pair.mif->FinalPath()));
      KeptGroup replaced;
      failure = !lock.Failure().empty() ? lock.Failure()
                                        : CommitPair(*pair.mif, *pair.mid, nullptr, replaced);
    }
    if (!failure.empty()) failures.push_back(names + " were not written: " + failure);
  }
  return failures;
}

}  // namespace globetile::cli
