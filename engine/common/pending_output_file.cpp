#include "common/pending_output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/file_error.h"

namespace globetile {

namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 16;
constexpr int kNameAttempts = 16;

// Unique among the threads of this process and, with the random part, among
// processes writing to the same folder.
std::string TemporarySuffix() {
  static const unsigned long long processPart = std::random_device{}();
  static std::atomic<unsigned long long> counter{0};
  std::string suffix(".");
  suffix += std::to_string(processPart);
  suffix += '-';
  suffix += std::to_string(++counter);
  suffix += ".tmp";
  return suffix;
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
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
  int lastError = 0;
  for (int attempt = 0; attempt < kNameAttempts && !file_; ++attempt) {
    temporaryPath_ = finalPath_ + TemporarySuffix();
    errno = 0;
    file_.reset(std::fopen(temporaryPath_.c_str(), "wbx"));
    lastError = errno;
    if (!file_ && lastError != EEXIST) break;
  }
  if (!file_) {
    error_ = FileErrorText("Cannot create a file in", FolderOf(finalPath_), lastError);
    temporaryPath_.clear();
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

bool PendingOutputFile::IsHealthy() const {
  return file_ && buffer_->ErrorNumber() == 0 && stream_.good();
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
  const std::string keptPath = temporaryPath_ + ".old";
  std::filesystem::create_hard_link(finalPath_, keptPath, failure);
  if (!failure) keptPath_ = keptPath;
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
