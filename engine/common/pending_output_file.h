#pragma once

#include <string>

#include "engine/common/output_buffer.h"
#include "engine/common/output_file.h"

namespace globetile {

// An output file that appears under its final name only when Commit puts it
// there, so that a failed conversion never leaves a partial file nor touches
// an existing one. It is written as a file without a name where the system
// and the file system have them, else under a temporary name in its
// destination folder, hidden and no longer than the final name; the
// environment variable GLOBETILE_NAMED_TEMPORARY_FILES (any value) asks for
// the named files everywhere. A file that is not committed is gone when this
// object goes away.
class PendingOutputFile {
 public:
  explicit PendingOutputFile(std::string finalPath);
  ~PendingOutputFile();
  PendingOutputFile(const PendingOutputFile&) = delete;
  PendingOutputFile& operator=(const PendingOutputFile&) = delete;

  // False when the file could not be created; Error() says why.
  bool IsOpen() const { return created_; }
  OutputBuffer& Output() { return buffer_; }

  // Writes out what is buffered; false, with Error() set, if any write
  // failed. A named file is closed; a file without a name stays open to be
  // linked.
  bool Finish();

  // Puts the finished file under its final name, replacing an existing one.
  bool Commit();

  // Commits, keeping the file replaced reachable under a temporary name until
  // this object goes away, so that Revert can bring it back: swapped out in
  // the same step where the system and the file system can, else kept under
  // a hard link, where the file system has them, which costs one more
  // folder operation.
  bool CommitRevertibly();

  // Undoes CommitRevertibly: the file it replaced returns, or, where there
  // was none, the committed file goes.
  void Revert();

  const std::string& Error() const { return error_; }
  const std::string& FinalPath() const { return finalPath_; }

 private:
  void CreateNamed(int& errorNumber);
  bool CommitKeeping(bool keepReplacedFile);
  bool Replace(bool keepReplacedFile);
  bool ExchangeWithFinalFile();
  bool GiveTemporaryName();
  void KeepReplacedFile();
  bool RenameOntoFinalName();
  bool Fail(const char* what, const std::string& path, int errorNumber);

  std::string finalPath_;
  OutputFile file_;
  OutputBuffer buffer_{file_};
  bool created_ = false;
  bool unnamed_ = false;       // not linked to any name yet
  std::string temporaryPath_;  // our name for the file until it is renamed
  bool committed_ = false;
  bool replacedAFile_ = false;  // by the last commit
  std::string keptPath_;        // a hard link to the file that Commit replaced
  std::string error_;
};

}  // namespace globetile
