#include "engine/common/pending_output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "engine/common/directory_text.h"
#include "engine/common/file_error.h"

namespace globetile {

namespace {

constexpr int kNameAttempts = 16;

// Our temporary names: hidden, marked as ours, and never longer than the
// final name, so that wherever the final path fits, they fit too.
constexpr std::string_view kTemporaryPrefix = ".gt";
// Room for a random part too large to collide, even beside a final name
// shorter than this (which GlobeTile never writes).
constexpr std::size_t kShortestTemporaryName = 8;
constexpr std::string_view kNameCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each thread draws from a generator of its own, seeded apart, so that
// threads and processes writing to one folder seldom pick the same name;
// when they do, creating the file fails and another name is tried.
std::string RandomCharacters(std::size_t count) {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
  std::string characters(count, '\0');
  for (char& character : characters) character = kNameCharacters[pick(generator)];
  return characters;
}

// A fresh temporary path in the folder of `finalPath`.
std::string TemporaryPathBeside(const std::string& finalPath) {
  const std::size_t separator = finalPath.rfind(kDirectorySeparator);
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t nameLength = std::max(finalPath.size() - nameStart, kShortestTemporaryName);
  std::string path = finalPath.substr(0, nameStart);
  path += kTemporaryPrefix;
  path += RandomCharacters(nameLength - kTemporaryPrefix.size());
  return path;
}

// Makes a file beside `finalPath` under a fresh temporary name with
// `create`, which returns 0 or the system's error number, and tries another
// name while the one tried is taken. Returns the path made, or "" with
// `errorNumber` set.
template <typename Create>
std::string CreateUnderFreshName(const std::string& finalPath, const Create& create,
                                 int& errorNumber) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = TemporaryPathBeside(finalPath);
    errorNumber = create(path);
    if (errorNumber == 0) return path;
    if (errorNumber != EEXIST) break;
  }
  return {};
}

bool NamedFilesRequested() { return std::getenv("GLOBETILE_NAMED_TEMPORARY_FILES") != nullptr; }

}  // namespace

PendingOutputFile::PendingOutputFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  int errorNumber = NamedFilesRequested() ? EOPNOTSUPP : file_.CreateUnnamed(finalPath_);
  unnamed_ = errorNumber == 0;
  if (MeansNotSupported(errorNumber)) CreateNamed(errorNumber);
  created_ = errorNumber == 0;
  if (!created_)
    error_ = FileErrorText("Cannot create a file in", FolderOf(finalPath_), errorNumber);
}

void PendingOutputFile::CreateNamed(int& errorNumber) {
  temporaryPath_ = CreateUnderFreshName(
      finalPath_, [this](const std::string& path) { return file_.CreateNew(path); }, errorNumber);
}

PendingOutputFile::~PendingOutputFile() {
  // A file without a name goes with its descriptor.
  file_.Close();
  std::error_code ignored;
  if (!temporaryPath_.empty()) std::filesystem::remove(temporaryPath_, ignored);
  if (!keptPath_.empty()) std::filesystem::remove(keptPath_, ignored);
}

bool PendingOutputFile::Fail(const char* what, const std::string& path, int errorNumber) {
  error_ = FileErrorText(what, path, errorNumber);
  return false;
}

bool PendingOutputFile::Finish() {
  int errorNumber = buffer_.Flush() ? 0 : buffer_.ErrorNumber();
  if (!unnamed_) {
    const int closing = file_.Close();
    if (errorNumber == 0) errorNumber = closing;
  }
  if (errorNumber != 0) return Fail("Cannot write", finalPath_, errorNumber);
  return true;
}

bool PendingOutputFile::GiveTemporaryName() {
  int errorNumber = 0;
  temporaryPath_ = CreateUnderFreshName(
      finalPath_, [this](const std::string& path) { return file_.Link(path); }, errorNumber);
  if (temporaryPath_.empty()) return Fail("Cannot write", finalPath_, errorNumber);
  unnamed_ = false;
  return true;
}

bool PendingOutputFile::Commit() { return CommitKeeping(false); }

bool PendingOutputFile::CommitRevertibly() { return CommitKeeping(true); }

// A free final name is taken in one step, replacing nothing: a link of a
// file without a name, a rename that replaces nothing of a named one. Trying
// first spares a fresh folder the look at each name, which costs the
// folder's lock as much as the step itself. Where the name is taken, the
// file is renamed or exchanged onto it under a temporary name.
bool PendingOutputFile::CommitKeeping(bool keepReplacedFile) {
  replacedAFile_ = false;
  const int errorNumber =
      unnamed_ ? file_.Link(finalPath_) : RenameUnlessTaken(temporaryPath_, finalPath_);
  if (errorNumber == 0) {
    temporaryPath_.clear();
    committed_ = true;
    return true;
  }
  // A file system without the named file's one step cannot tell whether the
  // name is taken.
  const bool mayBeTaken = errorNumber == EEXIST || (!unnamed_ && MeansNotSupported(errorNumber));
  if (!mayBeTaken) return Fail("Cannot write", finalPath_, errorNumber);
  if (unnamed_ && !GiveTemporaryName()) return false;
  return Replace(keepReplacedFile);
}

// A folder at the final name is never exchanged: the rename refuses it, where
// an exchange would hide it.
bool PendingOutputFile::Replace(bool keepReplacedFile) {
  std::error_code ignored;
  const std::filesystem::file_status replaced =
      std::filesystem::symlink_status(finalPath_, ignored);
  if (!std::filesystem::exists(replaced)) return RenameOntoFinalName();
  if (!std::filesystem::is_directory(replaced) && ExchangeWithFinalFile()) return true;
  if (keepReplacedFile) KeepReplacedFile();
  return RenameOntoFinalName();
}

// One step where the system and the file system can: the replaced file is
// then left under the temporary name, kept as KeepReplacedFile would keep
// it, and ext4 does not start writing the new file out at once, as it does
// when a rename replaces a file.
bool PendingOutputFile::ExchangeWithFinalFile() {
  if (ExchangeFiles(temporaryPath_, finalPath_) != 0) return false;
  keptPath_ = std::move(temporaryPath_);
  temporaryPath_.clear();
  replacedAFile_ = true;
  committed_ = true;
  return true;
}

// Without a link (no file there, or none to be had), Revert cannot bring the
// replaced file back; ENOENT says that there is none to bring back.
void PendingOutputFile::KeepReplacedFile() {
  int errorNumber = 0;
  keptPath_ = CreateUnderFreshName(
      finalPath_,
      [this](const std::string& path) {
        std::error_code failure;
        std::filesystem::create_hard_link(finalPath_, path, failure);
        return failure.value();
      },
      errorNumber);
  replacedAFile_ = errorNumber != ENOENT;
}

bool PendingOutputFile::RenameOntoFinalName() {
  std::error_code failure;
  std::filesystem::rename(temporaryPath_, finalPath_, failure);
  if (failure) return Fail("Cannot write", finalPath_, failure.value());
  temporaryPath_.clear();
  committed_ = true;
  return true;
}

void PendingOutputFile::Revert() {
  if (!committed_) return;
  std::error_code failure;
  if (!keptPath_.empty()) {
    std::filesystem::rename(keptPath_, finalPath_, failure);
    if (!failure) keptPath_.clear();
  } else if (!replacedAFile_) {
    std::filesystem::remove(finalPath_, failure);
  }
  committed_ = false;
}

}  // namespace globetile
