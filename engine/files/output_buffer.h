#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace globetile {

// Where an OutputBuffer's bytes go.
class ByteDestination {
 public:
  virtual ~ByteDestination() = default;

  // Stores all of `bytes`; returns 0, or the system's error number of the
  // write that failed.
  virtual int Write(std::span<const char> bytes) = 0;
};

// Bytes gathered for a destination and handed to it 64 KB at a time, so that
// a file takes few system calls. Remembers the error number of the first
// write that failed, so the user learns why (a full disk, say); what comes
// after such a failure is dropped.
class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;

  explicit OutputBuffer(ByteDestination& destination);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Room for `bytes` (at most kCapacity) from the pointer returned on; the
  // bytes written there count once Advance is given their end. Formatting
  // straight into the buffer spares the copy out of a string.
  char* Reserve(std::size_t bytes) {
    if (static_cast<std::size_t>(limit_ - end_) < bytes) Drain();
    return end_;
  }
  void Advance(char* end) { end_ = end; }

  void Append(std::string_view text);

  // Hands over what is gathered; false when any write so far failed.
  bool Flush();
  int ErrorNumber() const { return errorNumber_; }

 private:
  void Drain();

  ByteDestination& destination_;
  std::unique_ptr<char[]> storage_;
  char* end_;
  char* limit_;
  int errorNumber_ = 0;
};

}  // namespace globetile
