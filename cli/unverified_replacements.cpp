#include "cli/unverified_replacements.h"

#include <algorithm>
#include <cstdio>

#include "cli/standard_streams.h"
#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"

namespace globetile::cli {

namespace {

// The folder as commits name it, so that the same lock serves.
std::string FolderText(const std::string& destinationDirectory) {
  return FolderOfFilesIn(destinationDirectory);
}

}  // namespace

UnverifiedReplacements::UnverifiedReplacements(const std::string& destinationDirectory,
                                               const ExpandedInputs& inputs)
    : folder_(FolderText(destinationDirectory)), kept_(folder_) {
  // Keeps the order of `globeFiles`, since `fileIndex` looks up this list unchecked.
  for (const Globe10Input& file : inputs.globeFiles) checked_.push_back(file.name.compressed);
}

KeptFolder* UnverifiedReplacements::KeptFolderFor(std::size_t fileIndex) {
  return checked_[fileIndex] ? &kept_ : nullptr;
}

void UnverifiedReplacements::Record(std::size_t jobIndex, KeptGroup replaced) {
  if (replaced.IsEmpty()) return;
  const std::lock_guard guard(mutex_);
  records_.emplace_back(jobIndex, std::move(replaced));
}

UnverifiedReplacements::KeptOutcome UnverifiedReplacements::PutBackOrLetGo(
    const SquareFeed& feed, const std::vector<TileJob>& jobs, const std::string& what) {
  KeptOutcome keptOutcome;
  keptOutcome.putBack.assign(checked_.size(), 0);
  if (records_.empty()) return keptOutcome;
  std::sort(records_.begin(), records_.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
  const FolderLock lock(folder_);
  // Every put-back comes before the one step that lets the rest go: a kill
  // before that step puts every kept pair back, after it none. Where one
  // could not be put back, nothing is let go: the next run into the folder
  // puts every kept pair back, rather than lose one.
  bool allPutBack = true;
  for (const auto& [jobIndex, replaced] : records_) {
    const TileJob& job = jobs[jobIndex];
    const SquareFeed::FileCheck& check = feed.CheckOf(job.origin->fileIndex);
    if (check.readWhole) continue;
    if (std::string failure = kept_.PutBack(replaced); !failure.empty()) {
      PrintLine(stderr, job.label, failure);
      allPutBack = false;
      continue;
    }
    ++keptOutcome.putBack[job.origin->fileIndex];
    if (check.failure.empty()) {
      ++keptOutcome.putBackUnread;
    } else {
      PrintLine(
          stderr, job.label,
          "the earlier " + what + " is back in place of the one written from the damaged file");
    }
  }
  if (allPutBack) kept_.LetGoAll();
  records_.clear();
  return keptOutcome;
}

}  // namespace globetile::cli
