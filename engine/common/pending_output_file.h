#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/file_pointer.h"

namespace globetile {

// Stream buffer over a C file that remembers the system's error number of the
// first write that failed, so the user learns why (for example a full disk).
class FileWriteBuffer : public std::streambuf {
 public:
  explicit FileWriteBuffer(std::FILE* file);
  int ErrorNumber() const { return errorNumber_; }

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();

  std::FILE* file_;
  std::vector<char> buffer_;
  int errorNumber_ = 0;
};

// An output file written under a temporary name in its destination folder,
// hidden and no longer than the final name, and renamed onto its final name
// only by Commit, so that a failed conversion never leaves a partial file nor
// touches an existing one. A file that is not committed is removed when this
// object goes away.
class PendingOutputFile {
 public:
  explicit PendingOutputFile(std::string finalPath);
  ~PendingOutputFile();
  PendingOutputFile(const PendingOutputFile&) = delete;
  PendingOutputFile& operator=(const PendingOutputFile&) = delete;

  // False when the temporary file could not be created; Error() says why.
  bool IsOpen() const { return file_ != nullptr; }
  std::ostream& Stream() { return stream_; }

  // Flushes and closes the file; false, with Error() set, if any write failed.
  bool Finish();

  // Renames the finished file onto its final name, replacing an existing one.
  bool Commit();

  // Commits, keeping the file replaced reachable under a hard link (with a
  // temporary name again), where the file system has them, until this object
  // goes away, so that Revert can bring it back. It costs two more folder
  // operations than Commit.
  bool CommitRevertibly();

  // Undoes CommitRevertibly: the file it replaced returns, or, where there
  // was none, the committed file goes.
  void Revert();

  const std::string& Error() const { return error_; }
  const std::string& FinalPath() const { return finalPath_; }

 private:
  void KeepReplacedFile();

  std::string finalPath_;
  std::string temporaryPath_;
  FilePointer file_;
  std::unique_ptr<FileWriteBuffer> buffer_;
  std::ostream stream_;
  bool committed_ = false;
  bool replacedAFile_ = false;
  std::string keptPath_;  // a hard link to the file that Commit replaced
  std::string error_;
};

}  // namespace globetile
