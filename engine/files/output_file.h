#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/files/file_pointer.h"
#include "engine/files/output_buffer.h"

namespace globetile {

// A file open for writing: a descriptor where the system has POSIX files, a
// C file elsewhere. Closed when this object goes away.
class OutputFile final : public ByteDestination {
 public:
  OutputFile() = default;
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates `path`, which must not exist yet, so that a file of that name is
  // never taken over. Returns 0 or the system's error number.
  int CreateNew(const std::string& path);

  // Creates a file without a name in the folder of `finalPath`, for Link to
  // name later (Linux's O_TMPFILE): no other process sees it, and it goes
  // with its descriptor unless named. A `finalPath` too long for the system
  // fails here, as creating it would. Returns 0 or the system's error number;
  // EOPNOTSUPP, EISDIR or EINVAL where the system or the folder's file system
  // has no such files.
  int CreateUnnamed(const std::string& finalPath);

  // Gives the unnamed file the name `path`, which must not exist yet.
  // Returns 0 or the system's error number (EEXIST when `path` exists).
  int Link(const std::string& path) const;

  // The two ways Link may take, apart, so that each can be tested where
  // Link would always take the first.
  int LinkThroughDescriptor(const std::string& path) const;
  int LinkThroughProc(const std::string& path) const;

  int Write(std::span<const char> bytes) override;

  // Writes `bytes` at `offset`, wherever the file stands: threads may write
  // apart parts of one file at once. Returns 0 or the system's error number.
  int WriteAt(std::span<const char> bytes, std::uint64_t offset);

  // Reserves the file's room up to `end` where the system and the file system
  // can (Linux's fallocate), so that threads writing parts of one file at
  // once find its blocks there instead of each asking for them in turn,
  // under the file's lock; the file is `end` long until SetSize. Returns 0
  // or the system's error number, EOPNOTSUPP where nothing can be reserved;
  // a reservation that failed leaves the file as long as it was, and gives
  // back the blocks it took.
  int Reserve(std::uint64_t end);
  // Cuts the file to `size`, giving back the room reserved past it. Returns
  // 0 or the system's error number.
  int SetSize(std::uint64_t size);

  // Opens a second way into the file that writes straight to its disk, past
  // the page cache (Linux's O_DIRECT), for WriteDirectAt. False where the
  // system or the file system has none, or writes in smaller blocks only.
  bool OpenDirectWrites();
  // Writes whole blocks at `offset` through that way: `blocks` starts on a
  // multiple of kDirectBlock in memory and `offset` on one in the file, and
  // is a whole number of them long. Threads write parts of one file so at
  // once, where buffered writes take the file's lock in turn. Returns 0 or
  // the system's error number, EINVAL where the file system wants another
  // alignment.
  int WriteDirectAt(std::span<const char> blocks, std::uint64_t offset);
  static constexpr std::size_t kDirectBlock = 4096;

  // Locks a file just created under a temporary name, so that a run settling
  // what dead runs left in the folder leaves it alone while it is open.
  // Returns 0, or ENOENT when such a run removed the file before the lock
  // was taken. Where the system or the file system has no locks it locks
  // nothing.
  int LockNamed() const;

  // Starts writing the file's data out to its disk, without waiting, where
  // the system can (Linux's sync_file_range).
  void StartWriteOut() const;

  // Returns 0, or the system's error number when the file could not be closed
  // cleanly (some file systems report a failed write only then).
  int Close();

 private:
  int descriptor_ = -1;  // where the system has POSIX files
  int directDescriptor_ = -1;
  FilePointer file_;  // elsewhere
};

// For tests: the hook is called in place of fallocate(2) in Reserve, with
// the same arguments; its non-zero return fails the call with that error
// number, as if the system had, whatever the hook did to the file before.
using ReserveHook = std::function<int(int descriptor, std::int64_t offset, std::int64_t length)>;
void SetReserveHook(ReserveHook hook);

// Renames `from` to `to` unless a file stands at `to` (Linux's
// RENAME_NOREPLACE). Returns 0, or the system's error number: EEXIST when
// `to` exists, EINVAL or EOPNOTSUPP where the system or the file system
// cannot tell.
int RenameUnlessTaken(const std::string& from, const std::string& to);

// True when `errorNumber`, from CreateUnnamed or RenameUnlessTaken, means that
// the system or the file system has no such call, so that the plain way must
// do.
bool MeansNotSupported(int errorNumber);

// Whether this build can make unnamed files at all (the system's and the
// build's choice; a file system may still refuse them).
bool UnnamedFilesBuilt();

}  // namespace globetile
