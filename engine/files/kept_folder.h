#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace globetile {

// The files that one commit replaced, kept aside: each final path, with the
// file that stood there under the same name in the kept folder. Empty when
// the commit replaced no whole set of files.
struct KeptGroup {
  std::vector<std::string> finalPaths;
  bool IsEmpty() const { return finalPaths.empty(); }
};

// A hidden folder of one run in a destination folder (".gt" and random
// letters), locked while the run lives, that keeps the files its commits
// replace until the data that replaced them is vouched for: put back over
// the new files, or let go. A run that dies leaves it for the next run into
// the destination, which puts the files back, since they were never let go.
//
// Keep, PutBack and LetGo must run under the destination's lock
// (FolderLock), so that no other process commits the same files meanwhile;
// the threads of one run may call them at once.
class KeptFolder {
 public:
  explicit KeptFolder(std::string destinationFolder);
  ~KeptFolder();  // removes the folder once it holds nothing
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

  // Keeps the files at `finalPaths` just before a commit replaces them, when
  // every one is there (an incomplete set is not worth keeping): as hard
  // links, or where the file system has none, moved. Returns "" with `kept`
  // set, or the path and the system's reason.
  std::string Keep(const std::vector<std::string>& finalPaths, KeptGroup& kept);

  // Puts the group's files back over what replaced them. Returns "" or the
  // path and the system's reason.
  std::string PutBack(const KeptGroup& kept);

  // The data that replaced the group is vouched for: its files go.
  void LetGo(const KeptGroup& kept);

 private:
  std::string Open();

  std::string destination_;
  std::mutex mutex_;
  std::string path_;     // once made
  int descriptor_ = -1;  // the folder's, locked
};

// Puts back every file in `keptFolder`, a dead run's kept folder in
// `destination` open as `descriptor`, removing each copy that is still the
// file at its final name, then removes the folder; what a kill interrupts,
// the next call finishes. Returns "" or the path and the system's reason.
std::string PutBackAll(const std::string& destination, const std::string& keptFolder,
                       int descriptor);

}  // namespace globetile
