#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace globetile {

// The body of one gzip member: its deflate data, decompressed as it is fed,
// and the trailer after it, whose CRC-32 and size are checked against what
// came out. Where the build uses ISA-L's igzip and it is installed, that
// does the work, two to three times as fast as zlib on GLOBE 1.0 files;
// elsewhere zlib does. Either way a fault is told in the same words, so that
// a file gets the same answer from every build.
class DeflateInflater {
 public:
  enum class Status { kGoingOn, kMemberEnded, kCorrupt };

  DeflateInflater();  // throws std::bad_alloc when memory is short
  ~DeflateInflater();
  DeflateInflater(const DeflateInflater&) = delete;
  DeflateInflater& operator=(const DeflateInflater&) = delete;

  // Makes ready for the body of the next member.
  void Restart();

  // Decompresses from the `left` bytes at `in` into the `room` bytes at
  // `out`, moving all four past what it used and wrote, until the input is
  // used up, the room is full or the trailer is checked (kMemberEnded).
  // kCorrupt, with Corruption() set, when the body is not sound.
  Status Inflate(const unsigned char*& in, std::size_t& left, unsigned char*& out,
                 std::size_t& room);

  const char* Corruption() const { return corruption_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  const char* corruption_ = "";
};

// The CRC-32 of gzip (RFC 1952) of `count` bytes, continuing from `crc` (0
// to start).
std::uint32_t GzipCrc32(std::uint32_t crc, const unsigned char* bytes, std::size_t count);

}  // namespace globetile
