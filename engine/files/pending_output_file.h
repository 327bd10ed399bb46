#pragma once

#include <string>

#include "engine/files/output_buffer.h"
#include "engine/files/output_file.h"

namespace globetile {

// An output file that appears under its final name only when Commit puts it
// there, so that a failed conversion never leaves a partial file nor touches
// an existing one. It is written as a file without a name where the system
// and the file system have them, else under a temporary name in its
// destination folder, hidden, no longer than the final name and locked while
// it is written, so that a later run removes it only once its writer is gone;
// the environment variable GLOBETILE_NAMED_TEMPORARY_FILES (any value) asks
// for the named files everywhere. A file that is not committed is gone when
// this object goes away.
//
// Names are given under the folder's lock (FolderLock), which a run that
// settles a dead run's leftovers holds too.
class PendingOutputFile {
 public:
  // How the file is written until it is named: kNamed for a file that
  // another writer opens by its path (SQLite's), under its temporary name,
  // while this object holds the lock.
  enum class Naming { kUnnamedWherePossible, kNamed };

  explicit PendingOutputFile(std::string finalPath, Naming naming = Naming::kUnnamedWherePossible);
  ~PendingOutputFile();
  PendingOutputFile(const PendingOutputFile&) = delete;
  PendingOutputFile& operator=(const PendingOutputFile&) = delete;

  // False when the file could not be created; Error() says why.
  bool IsOpen() const { return created_; }
  OutputBuffer& Output() { return buffer_; }
  // Writes `bytes` at `offset`, past the buffer, for files that many threads
  // fill in parts at once; 0 or the system's error number (Error() is left
  // to the caller, which knows which of its threads failed first).
  int WriteAt(std::span<const char> bytes, std::uint64_t offset) {
    return file_.WriteAt(bytes, offset);
  }

  // For a file filled with WriteAt: reserves its room up to `end` ahead of
  // the writes, and cuts it to its size once they are done (OutputFile's
  // Reserve and SetSize).
  int Reserve(std::uint64_t end) { return file_.Reserve(end); }
  bool SetSize(std::uint64_t size);
  // OutputFile's way past the page cache, for such files.
  bool OpenDirectWrites() { return file_.OpenDirectWrites(); }
  int WriteDirectAt(std::span<const char> blocks, std::uint64_t offset) {
    return file_.WriteDirectAt(blocks, offset);
  }

  // Writes out what is buffered; false, with Error() set, if any write
  // failed. The file stays open until it is named.
  bool Finish();

  // Puts the finished file under its final name, replacing an existing one.
  bool Commit();

  // The steps of a commit, for a pair's; each returns 0 or the system's
  // error number, the final name's failure in Error().
  //
  // Takes the final name if it is free: EEXIST when it is taken, or where
  // the file system cannot tell, EINVAL or EOPNOTSUPP.
  int TakeFreeFinalName();
  // Gives the file the name `path`, which must be free; the file keeps it,
  // and loses it when this object goes, until MoveOntoFinalName.
  int Name(const std::string& path);
  // Renames the file from the name it was given onto its final name,
  // replacing what stands there.
  int MoveOntoFinalName();
  // Starts the write-out of the file's data, as it must be before the file
  // replaces another: a crash then leaves the old file or the new one, never
  // an empty one.
  void StartWriteOut() const { file_.StartWriteOut(); }

  const std::string& Error() const { return error_; }
  const std::string& FinalPath() const { return finalPath_; }
  // The name a kNamed file is written under until it is committed.
  const std::string& TemporaryPath() const { return temporaryPath_; }

 private:
  void CreateNamed(int& errorNumber);
  int CloseBeforeNaming();
  bool GiveTemporaryName();
  int Failed(int errorNumber);

  std::string finalPath_;
  OutputFile file_;
  OutputBuffer buffer_{file_};
  bool created_ = false;
  bool unnamed_ = false;       // not linked to any name yet
  bool closed_ = false;        // named files close before their first rename
  std::string temporaryPath_;  // our name for the file until it takes its final name
  std::string error_;
};

// Whether anything stands at `path`.
bool FinalNameTaken(const std::string& path);

}  // namespace globetile
