#pragma once

#include <cstddef>
#include <cstdint>

namespace globetile {

// The header of a gzip member (RFC 1952), read as its bytes come, however
// they are split, and checked the way zlib checks it: the method must be
// deflate, no reserved flag may be set, and a header CRC must match. Read
// here rather than by the inflating library, so that every build accepts and
// refuses the same headers.
class GzipHeaderReader {
 public:
  enum class Status { kGoingOn, kRead, kNotGzip, kBad };

  GzipHeaderReader() { Restart(); }

  // Makes ready for the header of the next member.
  void Restart();

  // Reads header bytes from the `left` bytes at `in`, moving both past what
  // it took: kRead once the header is whole, kGoingOn when it needs more,
  // kNotGzip when the bytes do not begin with gzip's magic number, kBad,
  // with Fault() set, for a header that is not sound.
  Status Read(const unsigned char*& in, std::size_t& left);

  // Why the header is not sound, in zlib's words.
  const char* Fault() const { return fault_; }

 private:
  enum class Field { kMagic, kMethod, kFlags, kFixed, kExtraLength, kExtra, kName, kComment, kCrc };

  Status Take(unsigned char byte);
  // The field after `field_` that the flags ask for, or the header's end.
  Status NextField();
  Status Bad(const char* fault);

  Field field_ = Field::kMagic;
  std::uint32_t fieldLeft_ = 0;   // bytes of the field still to come
  std::uint32_t fieldValue_ = 0;  // a little-endian field's bytes so far
  unsigned flags_ = 0;
  std::uint32_t crc_ = 0;  // of the header's bytes before its CRC
  const char* fault_ = "";
};

}  // namespace globetile
