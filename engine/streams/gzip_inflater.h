#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/streams/deflate_inflater.h"
#include "engine/streams/gzip_header_reader.h"

namespace globetile {

// A gzip file decompressed as it is fed: every member in turn (as
// concatenated streams and bgzip write them), each member's header read and
// its trailer's CRC-32 and size checked, and zeros after the last member
// taken as padding, as gzip takes them.
class GzipInflater {
 public:
  enum class Status {
    kGoingOn,
    kEnded,          // the input ended after a whole member, or in padding
    kCorrupt,        // Corruption() says why
    kCutOff,         // the input ended inside a member
    kTrailingBytes,  // what follows a member is not one; TrailingBytesAt() says where
  };

  GzipInflater() = default;  // throws std::bad_alloc when memory is short

  // Makes ready for a new file.
  void Restart();

  // The next bytes of the file, which must stay in place until InputLeft()
  // is 0.
  void Feed(const unsigned char* bytes, std::size_t count);
  // No bytes follow those fed.
  void EndInput() { inputEnded_ = true; }
  std::size_t InputLeft() const { return left_; }

  // Decompresses into the `room` bytes at `out`, moving both past what it
  // wrote, until the input fed is used up, the room is full or the status
  // is other than kGoingOn, which it stays from then on. With no room it
  // reads nothing.
  Status Inflate(unsigned char*& out, std::size_t& room);

  // Why the data is corrupt, in zlib's words.
  const char* Corruption() const { return corruption_; }
  std::uint64_t TotalOut() const { return totalOut_; }
  // Where, from the file's start, the bytes that are not a member begin.
  std::uint64_t TrailingBytesAt() const { return memberStart_; }

 private:
  enum class Part { kHeader, kBody, kBetweenMembers, kPadding };

  // Each reads its part of the file: nothing once it has passed to the
  // next part, else the status to return (kGoingOn: waiting for input or
  // room).
  std::optional<Status> ReadHeader();
  std::optional<Status> ReadBody(unsigned char*& out, std::size_t& room);
  std::optional<Status> ReadBetweenMembers();
  std::optional<Status> ReadPadding();
  // With the input used up: kGoingOn while more may come, else `atEnd`.
  Status InputUsedUp(Status atEnd) const;
  std::uint64_t Position() const { return fed_ - left_; }

  GzipHeaderReader header_;
  DeflateInflater body_;
  Part part_ = Part::kHeader;
  Status stopped_ = Status::kGoingOn;
  const unsigned char* in_ = nullptr;
  std::size_t left_ = 0;
  bool inputEnded_ = false;
  bool firstMember_ = true;
  std::uint64_t fed_ = 0;
  std::uint64_t totalOut_ = 0;
  std::uint64_t memberStart_ = 0;  // or the start of what follows the last member
  const char* corruption_ = "";
};

}  // namespace globetile
