#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch_conversion.h"
#include "engine/files/file_system_sync.h"

namespace globetile::cli {

// The report of the jobs, one outcome at a time. With --sync an outcome is
// held until the destination's file system has been synced after it, so
// that no line claims a file that a machine crash could still lose: the
// outcomes held go out together after each sync, and a sync is made at most
// every syncInterval while outcomes come in, then once at the end.
class DurableReport {
 public:
  using Printer = std::function<void(std::size_t jobIndex, const TileOutcome& outcome)>;
  using FailureSayer = std::function<void(const std::string& failure)>;

  static constexpr std::chrono::milliseconds kSyncInterval{250};

  // Without a folder to sync, every outcome is printed at once.
  DurableReport(const std::optional<std::string>& folderToSync, Printer print,
                FailureSayer sayFailure,
                std::chrono::steady_clock::duration syncInterval = kSyncInterval);

  void Add(std::size_t jobIndex, TileOutcome outcome);
  // Syncs and prints what is held once the interval has passed since the
  // last sync; called whenever more jobs have finished.
  void CatchUp();
  // Syncs and prints whatever is still held; nothing held, nothing to sync.
  void Finish();
  // True when every sync succeeded.
  bool AllSynced() const { return allSynced_; }

 private:
  void SyncAndRelease();

  std::optional<FileSystemSync> sync_;
  Printer print_;
  FailureSayer sayFailure_;
  std::chrono::steady_clock::duration syncInterval_;
  std::vector<std::pair<std::size_t, TileOutcome>> held_;
  std::chrono::steady_clock::time_point lastSync_;
  bool allSynced_ = true;
};

}  // namespace globetile::cli
