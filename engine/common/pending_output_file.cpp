#include "common/pending_output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "common/directory_text.h"
#include "common/file_error.h"

namespace globetile {

namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 16;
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

}  // namespace

FileWriteBuffer::FileWriteBuffer(std::FILE* file) : file_(file), buffer_(kWriteBufferBytes) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool FileWriteBuffer::Drain() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  if (pending == 0) return errorNumber_ == 0;
  errno = 0;
  const std::size_t written = std::fwrite(pbase(), 1, pending, file_);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (written != pending) {
    if (errorNumber_ == 0) errorNumber_ = errno != 0 ? errno : EIO;
    return false;
  }
  return errorNumber_ == 0;
}

FileWriteBuffer::int_type FileWriteBuffer::overflow(int_type character) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(character, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
  }
  return traits_type::not_eof(character);
}

std::streamsize FileWriteBuffer::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    if (pptr() == epptr() && !Drain()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize piece = std::min(room, count - done);
    std::memcpy(pptr(), text + done, static_cast<std::size_t>(piece));
    pbump(static_cast<int>(piece));
    done += piece;
  }
  return done;
}

int FileWriteBuffer::sync() {
  if (!Drain()) return -1;
  errno = 0;
  if (std::fflush(file_) != 0) {
    if (errorNumber_ == 0) errorNumber_ = errno != 0 ? errno : EIO;
    return -1;
  }
  return 0;
}

PendingOutputFile::PendingOutputFile(std::string finalPath)
    : finalPath_(std::move(finalPath)), stream_(nullptr) {
  int errorNumber = 0;
  temporaryPath_ = CreateUnderFreshName(
      finalPath_,
      [this](const std::string& path) {
        errno = 0;
        // "x": O_EXCL, so that a file of the same name is never taken over.
        file_.reset(std::fopen(path.c_str(), "wbx"));
        if (file_) return 0;
        return errno != 0 ? errno : EIO;
      },
      errorNumber);
  if (!file_) {
    error_ = FileErrorText("Cannot create a file in", FolderOf(finalPath_), errorNumber);
    return;
  }
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  buffer_ = std::make_unique<FileWriteBuffer>(file_.get());
  stream_.rdbuf(buffer_.get());
}

PendingOutputFile::~PendingOutputFile() {
  stream_.rdbuf(nullptr);
  file_.reset();
  std::error_code ignored;
  if (!committed_ && !temporaryPath_.empty()) std::filesystem::remove(temporaryPath_, ignored);
  if (!keptPath_.empty()) std::filesystem::remove(keptPath_, ignored);
}

bool PendingOutputFile::Finish() {
  stream_.flush();
  int errorNumber = buffer_->ErrorNumber();
  errno = 0;
  if (std::fclose(file_.release()) != 0 && errorNumber == 0) errorNumber = errno != 0 ? errno : EIO;
  stream_.rdbuf(nullptr);
  if (errorNumber != 0) {
    error_ = FileErrorText("Cannot write", finalPath_, errorNumber);
    return false;
  }
  return true;
}

bool PendingOutputFile::CommitRevertibly() {
  KeepReplacedFile();
  return Commit();
}

bool PendingOutputFile::Commit() {
  std::error_code failure;
  std::filesystem::rename(temporaryPath_, finalPath_, failure);
  if (failure) {
    error_ = FileErrorText("Cannot write", finalPath_, failure.value());
    return false;
  }
  committed_ = true;
  return true;
}

void PendingOutputFile::KeepReplacedFile() {
  std::error_code failure;
  replacedAFile_ = std::filesystem::exists(finalPath_, failure);
  if (!replacedAFile_) return;
  int ignored = 0;
  keptPath_ = CreateUnderFreshName(
      finalPath_,
      [this](const std::string& path) {
        std::error_code linkFailure;
        std::filesystem::create_hard_link(finalPath_, path, linkFailure);
        return linkFailure.value();
      },
      ignored);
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
