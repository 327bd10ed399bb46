#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace globetile {

// The commits one process has under way in a folder while it holds the
// folder's lock (FolderLock): a hidden file, ".gt", random letters and
// "~commits", listing the final names of each commit's files before its
// first step. It exists only while the lock is held, so that one found by a
// run that holds the lock itself is a dead run's, and tells that run which
// role names are ours whatever the shape of the names they stand for; a
// user's file that merely looks like a role name is never taken for one.
class CommitRecord {
 public:
  explicit CommitRecord(std::string folder) : folder_(std::move(folder)) {}
  ~CommitRecord() { Clear(); }
  CommitRecord(const CommitRecord&) = delete;
  CommitRecord& operator=(const CommitRecord&) = delete;

  // Adds one commit's final names, its leading file first; any thread of
  // the process. "" or the path and the system's reason.
  std::string Add(const std::vector<std::string>& finalNames);

  // No commit is under way any more: the record goes.
  void Clear();

 private:
  std::string Open();

  const std::string folder_;
  std::mutex mutex_;
  std::string path_;  // once made
  int descriptor_ = -1;
  std::size_t size_ = 0;  // of the whole entries written
};

// Whether a name in a folder has the form of a commit record.
bool IsCommitRecordName(std::string_view fileName);

// The commits a dead run's record at `path` lists, each as the final names
// of its files; a commit cut short by the kill is left out.
std::vector<std::vector<std::string>> ReadCommitRecord(const std::string& path);

}  // namespace globetile
