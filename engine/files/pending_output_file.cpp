#include "engine/files/pending_output_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/temporary_names.h"

namespace globetile {

namespace {

bool NamedFilesRequested() { return std::getenv("GLOBETILE_NAMED_TEMPORARY_FILES") != nullptr; }

bool IsTaken(int errorNumber) { return errorNumber == EEXIST; }

}  // namespace

PendingOutputFile::PendingOutputFile(std::string finalPath, Naming naming)
    : finalPath_(std::move(finalPath)) {
  const bool named = naming == Naming::kNamed || NamedFilesRequested();
  int errorNumber = named ? EOPNOTSUPP : file_.CreateUnnamed(finalPath_);
  unnamed_ = errorNumber == 0;
  if (MeansNotSupported(errorNumber)) CreateNamed(errorNumber);
  created_ = errorNumber == 0;
  if (!created_)
    error_ = FileErrorText("Cannot create a file in", FolderOf(finalPath_), errorNumber);
}

// A name that a settling run removed before the lock was taken is given up
// for another.
void PendingOutputFile::CreateNamed(int& errorNumber) {
  temporaryPath_ = CreateUnderFreshName(
      finalPath_,
      [this](const std::string& path) {
        const int created = file_.CreateNew(path);
        if (created != 0) return created;
        const int locked = file_.LockNamed();
        if (locked == 0) return 0;
        file_.Close();
        return locked == ENOENT ? EEXIST : locked;
      },
      errorNumber);
}

PendingOutputFile::~PendingOutputFile() {
  // A file without a name goes with its descriptor.
  file_.Close();
  std::error_code ignored;
  if (!temporaryPath_.empty()) std::filesystem::remove(temporaryPath_, ignored);
}

int PendingOutputFile::Failed(int errorNumber) {
  error_ = FileErrorText("Cannot write", finalPath_, errorNumber);
  return errorNumber;
}

bool PendingOutputFile::SetSize(std::uint64_t size) {
  const int errorNumber = file_.SetSize(size);
  if (errorNumber != 0) Failed(errorNumber);
  return errorNumber == 0;
}

bool PendingOutputFile::Finish() {
  if (buffer_.Flush()) return true;
  Failed(buffer_.ErrorNumber());
  return false;
}

// Some file systems report a failed write only when the file is closed; a
// named file closes before it is renamed, under the folder's lock, so that
// no settling run takes it for a dead run's while it is unlocked.
int PendingOutputFile::CloseBeforeNaming() {
  if (unnamed_ || closed_) return 0;
  closed_ = true;
  return file_.Close();
}

// A file system that cannot tell whether the name is taken has it looked at
// first.
int PendingOutputFile::TakeFreeFinalName() {
  if (const int closing = CloseBeforeNaming(); closing != 0) return Failed(closing);
  int errorNumber =
      unnamed_ ? file_.Link(finalPath_) : RenameUnlessTaken(temporaryPath_, finalPath_);
  if (!unnamed_ && MeansNotSupported(errorNumber)) {
    if (FinalNameTaken(finalPath_)) return EEXIST;
    return MoveOntoFinalName();
  }
  if (IsTaken(errorNumber)) return errorNumber;
  if (errorNumber != 0) return Failed(errorNumber);
  unnamed_ = false;
  temporaryPath_.clear();
  return 0;
}

// A file at `path` is what a run lost with the machine left: under the
// folder's lock no live commit has that name. A rename replaces it, as it
// does for a named file.
int PendingOutputFile::Name(const std::string& path) {
  if (const int closing = CloseBeforeNaming(); closing != 0) return Failed(closing);
  if (unnamed_) {
    const int linking = file_.Link(path);
    if (linking == 0) {
      unnamed_ = false;
      temporaryPath_ = path;
      return 0;
    }
    if (linking != EEXIST) return Failed(linking);
    if (!GiveTemporaryName()) return EEXIST;
  }
  std::error_code failure;
  std::filesystem::rename(temporaryPath_, path, failure);
  if (failure) return Failed(failure.value());
  temporaryPath_ = path;
  return 0;
}

int PendingOutputFile::MoveOntoFinalName() {
  if (const int closing = CloseBeforeNaming(); closing != 0) return Failed(closing);
  std::error_code failure;
  std::filesystem::rename(temporaryPath_, finalPath_, failure);
  if (failure) return Failed(failure.value());
  temporaryPath_.clear();
  return 0;
}

bool PendingOutputFile::GiveTemporaryName() {
  int errorNumber = 0;
  temporaryPath_ = CreateUnderFreshName(
      finalPath_, [this](const std::string& path) { return file_.Link(path); }, errorNumber);
  if (temporaryPath_.empty()) {
    Failed(errorNumber);
    return false;
  }
  unnamed_ = false;
  return true;
}

// A free final name is taken in one step, replacing nothing: a link of a
// file without a name, a rename that replaces nothing of a named one. Trying
// first spares a fresh folder the look at each name, which costs the
// folder's lock as much as the step itself. Where the name is taken, the
// file's write-out starts (a named file's while it is still open) and it is
// renamed onto it.
bool PendingOutputFile::Commit() {
  if (!unnamed_ && FinalNameTaken(finalPath_)) StartWriteOut();
  const int taking = TakeFreeFinalName();
  if (!IsTaken(taking)) return taking == 0;
  if (unnamed_) {
    StartWriteOut();
    if (!GiveTemporaryName()) return false;
  }
  return MoveOntoFinalName() == 0;
}

bool FinalNameTaken(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace globetile
