/*
 * Reads the folder once and sorts its hidden names into role names, merged per stem, and temporary
 * names. Pairs are then settled by renames and removals, temporaries by trying their locks. Failed
 * renames and removals are ignored: the state lies in the names on disk, so a later call can take
 * up what is left.
 */
#include "engine/files/interrupted_commits.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "engine/files/directory_text.h"
#include "engine/files/folder_names.h"
#include "engine/files/kept_folder.h"
#include "engine/files/pair_role_names.h"
#include "engine/files/pending_output_file.h"
#include "engine/files/temporary_names.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace globetile {

namespace fs = std::filesystem;

namespace {

// The role names one pair's files were found under.
struct PairLeft {
  bool waitingMif = false;
  bool waitingMid = false;
  bool midBesideFreeMif = false;
};

// The first test comes before isMid, so that a .mid waiting beside a free .mif never counts as
// waitingMid, which would commit the pair unconditionally.
void Record(PairLeft& pair, const RoleName& name) {
  if (name.role == PairRole::kWaitingBesideFreeMif) {
    pair.midBesideFreeMif = true;
  } else if (name.isMid) {
    pair.waitingMid = true;
  } else {
    pair.waitingMif = true;
  }
}

void RenameQuietly(const std::string& from, const std::string& to) {
  std::error_code ignored;
  fs::rename(from, to, ignored);
}

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void SettlePair(const std::string& folder, const std::string& stem, const PairLeft& pair) {
  const std::string mif = FileInFolder(folder, MifName(stem));
  const std::string mid = FileInFolder(folder, MidName(stem));
  const std::string waitingMif = RolePath(mif, PairRole::kWaiting);
  if (pair.waitingMid) {
    // The .mif goes first: a kill between the two renames leaves the .mid waiting, which still
    // marks the pair as committed. The other way round, a .mif would wait alone and be removed by
    // the next call.
    if (pair.waitingMif) RenameQuietly(waitingMif, mif);
    RenameQuietly(RolePath(mid, PairRole::kWaiting), mid);
  } else if (pair.waitingMif) {
    RemoveQuietly(waitingMif);
  }
  if (pair.midBesideFreeMif) {
    const std::string waitingMid = RolePath(mid, PairRole::kWaitingBesideFreeMif);
    // Asked after the block above, which may have just filled or left free the final name. With
    // waitingMif and midBesideFreeMif alone, the waiting .mif is removed, and if no final .mif
    // stands, the .mid goes too.
    if (FinalNameTaken(mif)) {
      RenameQuietly(waitingMid, mid);
    } else {
      RemoveQuietly(waitingMid);
    }
  }
}

// A temporary file or kept folder that can be locked has no run left.
void SettleTemporary([[maybe_unused]] const std::string& folder,
                     [[maybe_unused]] const std::string& path) {
#if GLOBETILE_HAVE_FOLDER_LOCK
  // O_NOFOLLOW makes the open fail on a symbolic link, which is then left alone.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status {};
  // LOCK_NB fails at once where a live run holds the lock, instead of waiting for that run to end.
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      PutBackAll(folder, path, descriptor);
    } else if (S_ISREG(status.st_mode)) {
      RemoveQuietly(path);
    }
  }
  // Closing also gives up the lock, so it comes after the work on the path.
  close(descriptor);
#endif
}

}  // namespace

// Pairs first: a dead run's kept pair goes back over whatever its commit
// came to.
void SettleInterruptedCommits(const std::string& folder) {
  std::map<std::string, PairLeft> pairs;
  std::vector<std::string> temporaries;
  std::error_code failure;
  for (const std::string& name : NamesInFolder(folder.empty() ? "." : folder, failure)) {
    if (name.front() != '.') continue;
    if (const std::optional<RoleName> role = ParseRoleName(name)) {
      Record(pairs[role->stem], *role);
    } else if (IsTemporaryName(name)) {
      temporaries.push_back(FileInFolder(folder, name));
    }
  }
  for (const auto& [stem, pair] : pairs) SettlePair(folder, stem, pair);
  for (const std::string& path : temporaries) SettleTemporary(folder, path);
}

void SettleInterruptedCommitsOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> settled;
  {
    const std::lock_guard guard(mutex);
    // Marked before the work, so the mutex is not held while a folder is settled. The text itself
    // is the key: "a" and "a/" count as two folders.
    if (!settled.insert(folder).second) return;
  }
  try {
    SettleInterruptedCommits(folder);
  } catch (...) {
    // Not settled: the next lock of the folder tries again.
    const std::lock_guard guard(mutex);
    settled.erase(folder);
    throw;
  }
}

}  // namespace globetile
