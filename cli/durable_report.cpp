#include "cli/durable_report.h"

namespace globetile::cli {

DurableReport::DurableReport(const std::optional<std::string>& folderToSync, Printer print,
                             FailureSayer sayFailure,
                             std::chrono::steady_clock::duration syncInterval)
    : print_(std::move(print)),
      sayFailure_(std::move(sayFailure)),
      syncInterval_(syncInterval),
      lastSync_(std::chrono::steady_clock::now()) {
  if (folderToSync) sync_.emplace(*folderToSync);
}

void DurableReport::Add(std::size_t jobIndex, TileOutcome outcome) {
  if (!sync_) {
    print_(jobIndex, outcome);
    return;
  }
  held_.emplace_back(jobIndex, std::move(outcome));
}

void DurableReport::CatchUp() {
  if (!held_.empty() && std::chrono::steady_clock::now() - lastSync_ >= syncInterval_) {
    SyncAndRelease();
  }
}

void DurableReport::Finish() {
  if (!held_.empty()) SyncAndRelease();
}

void DurableReport::SyncAndRelease() {
  // The first failure is said once, before the lines it leaves unprotected;
  // later syncs are still tried for the files written after it.
  if (const std::string failure = sync_->Sync(); !failure.empty() && allSynced_) {
    allSynced_ = false;
    sayFailure_(failure);
  }
  lastSync_ = std::chrono::steady_clock::now();
  for (const auto& [jobIndex, outcome] : held_) print_(jobIndex, outcome);
  held_.clear();
}

}  // namespace globetile::cli
