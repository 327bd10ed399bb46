#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace globetile {

// The files that one commit replaced, kept aside: each final path, with the
// file that stood there under the same name in the kept folder, and the
// final paths where nothing stood, whose new files go when the group is put
// back. Empty when the commit replaced no whole set of files.
struct KeptGroup {
  std::vector<std::string> finalPaths;
  std::vector<std::string> absentPaths;
  bool IsEmpty() const { return finalPaths.empty(); }
};

// A hidden folder of one run in a destination folder (".gt" and random
// letters), locked while the run lives, that keeps the files its commits
// replace until the data that replaced them is vouched for: put back over
// the new files, or let go. A run that dies leaves it for the next run into
// the destination, which puts the files back, since they were never let go.
// The names where nothing stood are listed in it too ("~absent", which no
// final name is), so that a group put back after a kill is the one that
// stood before, picture and all.
//
// Keep, PutBack and LetGoAll must run under the destination's lock
// (FolderLock), so that no other process commits the same files meanwhile;
// the threads of one run may call them at once.
class KeptFolder {
 public:
  explicit KeptFolder(std::string destinationFolder);
  ~KeptFolder();  // removes the folder once it keeps nothing
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

  // Keeps the files at `finalPaths` just before a commit replaces them, when
  // the first `wholeCount` are all there (an incomplete set is not worth
  // keeping): as hard links, or where the file system has none, moved; the
  // others where they are there, and where they are not, their names.
  // Returns "" with `kept` set, or the path and the system's reason.
  std::string Keep(const std::vector<std::string>& finalPaths, std::size_t wholeCount,
                   KeptGroup& kept);

  // Puts the group's files back over what replaced them, and removes what
  // was written where nothing stood. Returns "" or the path and the system's
  // reason.
  std::string PutBack(const KeptGroup& kept);

  // The data that replaced every group still kept is vouched for: the kept
  // files go, in one step that a kill cannot split (the folder renamed to a
  // name that settling runs remove whole), so that after a kill either every
  // group comes back or none does.
  void LetGoAll();

 private:
  std::string Open();
  std::string ListAbsent(const std::vector<std::string>& absentPaths);

  std::string destination_;
  std::mutex mutex_;
  std::string path_;     // once made
  int descriptor_ = -1;  // the folder's, locked
  int absentList_ = -1;  // once opened
};

// Puts back every file in `keptFolder`, a dead run's kept folder in
// `destination` open as `descriptor`, removing each copy that is still the
// file at its final name, removes what its list of absent names names, then
// removes the folder; what a kill interrupts, the next call finishes.
// Returns "" or the path and the system's reason.
std::string PutBackAll(const std::string& destination, const std::string& keptFolder,
                       int descriptor);

// Whether a name in a folder is that of a kept folder let go.
bool IsLetGoName(std::string_view fileName);

}  // namespace globetile
