#include "engine/files/interrupted_commits.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/files/commit_record.h"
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

void RenameQuietly(const std::string& from, const std::string& to) {
  std::error_code ignored;
  fs::rename(from, to, ignored);
}

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The files of one commit by their final names, the .mif first, the .mid
// second (see pair_commit.h; a main file alone is named in both places):
// the .mid's role name means the group was committed, and its new files are
// renamed onto their final names, the .mid last as in the commit; otherwise
// they go. The role names beside a free .mif commit the group only once the
// new .mif took its final name, and go if not.
void SettleCommit(const std::string& folder, const std::vector<std::string>& names) {
  if (names.size() < 2) return;
  std::vector<std::string> finals;
  for (const std::string& name : names) finals.push_back(FileInFolder(folder, name));
  const std::string leading = finals.front();
  std::rotate(finals.begin() + 1, finals.begin() + 2, finals.end());  // the .mid last
  if (finals.back() == leading) finals.erase(finals.begin());
  const bool committed = FinalNameTaken(RolePath(finals.back(), PairRole::kWaiting));
  for (const std::string& final : finals) {
    const std::string waiting = RolePath(final, PairRole::kWaiting);
    committed ? RenameQuietly(waiting, final) : RemoveQuietly(waiting);
  }
  const bool mifPlaced = FinalNameTaken(leading);
  for (const std::string& final : finals) {
    if (final == leading) continue;
    const std::string beside = RolePath(final, PairRole::kWaitingBesideFreeMif);
    mifPlaced ? RenameQuietly(beside, final) : RemoveQuietly(beside);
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

// Commits first: a dead run's kept pair goes back over whatever its commit
// came to. A tile's pair is told by its role names alone, which a machine
// crash leaves where it may lose the record.
void SettleInterruptedCommits(const std::string& folder) {
  std::set<std::string> pairStems;
  std::vector<std::string> records;
  std::vector<std::string> letGo;
  std::vector<std::string> temporaries;
  std::error_code failure;
  for (const std::string& name : NamesInFolder(folder.empty() ? "." : folder, failure)) {
    if (name.front() != '.') continue;
    if (std::optional<std::string> stem = PairStemOfRoleName(name)) {
      pairStems.insert(std::move(*stem));
    } else if (IsCommitRecordName(name)) {
      records.push_back(FileInFolder(folder, name));
    } else if (IsLetGoName(name)) {
      letGo.push_back(FileInFolder(folder, name));
    } else if (IsTemporaryName(name)) {
      temporaries.push_back(FileInFolder(folder, name));
    }
  }
  for (const std::string& record : records) {
    for (const std::vector<std::string>& names : ReadCommitRecord(record)) {
      SettleCommit(folder, names);
    }
    RemoveQuietly(record);
  }
  for (const std::string& stem : pairStems) SettleCommit(folder, {MifName(stem), MidName(stem)});
  for (const std::string& path : letGo) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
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
