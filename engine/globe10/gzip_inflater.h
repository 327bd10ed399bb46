#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace globetile {

// One gzip member decompressed as it is fed, its header read and its
// trailer's CRC-32 and size checked when reached. Where the build has
// ISA-L's igzip, that does the work, two to three times as fast as zlib on
// GLOBE 1.0 files; elsewhere zlib does.
class GzipInflater {
 public:
  enum class Status { kGoingOn, kEnded, kCorrupt };

  GzipInflater();  // throws std::bad_alloc when memory is short
  ~GzipInflater();
  GzipInflater(const GzipInflater&) = delete;
  GzipInflater& operator=(const GzipInflater&) = delete;

  // The next compressed bytes, which must stay in place until InputLeft()
  // is 0.
  void Feed(const unsigned char* bytes, std::size_t count);
  std::size_t InputLeft() const;

  // Decompresses into the `room` bytes at `out`, moving both past what it
  // wrote, until the input fed is used up, the room is full or the member
  // ends (kEnded, the trailer checked). kCorrupt, with Corruption() set,
  // when the data is not a sound gzip member.
  Status Inflate(unsigned char*& out, std::size_t& room);

  // Why the data is corrupt, in zlib's words.
  const std::string& Corruption() const { return corruption_; }
  std::uint64_t TotalOut() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string corruption_;
};

}  // namespace globetile
