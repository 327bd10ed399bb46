/*
 * Parses a gzip member's header one byte at a time, as a state machine whose place is kept in the
 * object, so a header may be split across any number of Read calls. Read hands each byte to Take,
 * which acts on the current field, and NextField picks the next optional field the flags announce.
 * Restart must come before each new header.
 */
#include "engine/streams/gzip_header_reader.h"

#include <iterator>

#include "engine/streams/deflate_inflater.h"

namespace globetile {

namespace {

constexpr unsigned char kMagic[] = {0x1F, 0x8B};
constexpr unsigned char kDeflateMethod = 8;
constexpr std::uint32_t kFixedBytes = 6;  // modification time, extra flags, system
constexpr std::uint32_t kTwoByteField = 2;

constexpr unsigned kHeaderCrcFlag = 0x02;
constexpr unsigned kExtraFlag = 0x04;
constexpr unsigned kNameFlag = 0x08;
constexpr unsigned kCommentFlag = 0x10;
constexpr unsigned kReservedFlags = 0xE0;

}  // namespace

void GzipHeaderReader::Restart() {
  field_ = Field::kMagic;
  fieldLeft_ = std::size(kMagic);
  fieldValue_ = 0;
  flags_ = 0;
  crc_ = 0;
}

GzipHeaderReader::Status GzipHeaderReader::Read(const unsigned char*& in, std::size_t& left) {
  while (left > 0) {
    const unsigned char byte = *in++;
    --left;
    const Status status = Take(byte);
    if (status != Status::kGoingOn) return status;
  }
  return Status::kGoingOn;
}

GzipHeaderReader::Status GzipHeaderReader::Take(unsigned char byte) {
  // The stored checksum covers only the bytes before it, so its own two bytes stay out.
  if (field_ != Field::kCrc) crc_ = GzipCrc32(crc_, &byte, 1);
  switch (field_) {
    case Field::kMagic:
      if (byte != kMagic[std::size(kMagic) - fieldLeft_]) return Status::kNotGzip;
      if (--fieldLeft_ == 0) field_ = Field::kMethod;
      return Status::kGoingOn;
    case Field::kMethod:
      if (byte != kDeflateMethod) return Bad("unknown compression method");
      field_ = Field::kFlags;
      return Status::kGoingOn;
    case Field::kFlags:
      if ((byte & kReservedFlags) != 0) return Bad("unknown header flags set");
      flags_ = byte;
      field_ = Field::kFixed;
      fieldLeft_ = kFixedBytes;
      return Status::kGoingOn;
    case Field::kFixed:
    case Field::kExtra:
      return --fieldLeft_ == 0 ? NextField() : Status::kGoingOn;
    case Field::kExtraLength:
      // Low byte first: 0x34 is shifted by 0 and 0x12 by 8, giving 0x1234.
      fieldValue_ |= std::uint32_t{byte} << 8 * (kTwoByteField - fieldLeft_);
      if (--fieldLeft_ > 0) return Status::kGoingOn;
      field_ = Field::kExtra;
      fieldLeft_ = fieldValue_;
      // An empty extra field has no byte to wait for; staying in kExtra would count down from
      // zero.
      return fieldLeft_ == 0 ? NextField() : Status::kGoingOn;
    case Field::kName:
    case Field::kComment:
      return byte == 0 ? NextField() : Status::kGoingOn;
    case Field::kCrc:
      fieldValue_ |= std::uint32_t{byte} << 8 * (kTwoByteField - fieldLeft_);
      if (--fieldLeft_ > 0) return Status::kGoingOn;
      // The low 16 bits of the CRC-32 of the header before it.
      return fieldValue_ == (crc_ & 0xFFFF) ? Status::kRead : Bad("header crc mismatch");
  }
  return Status::kGoingOn;
}

GzipHeaderReader::Status GzipHeaderReader::NextField() {
  // In the order they stand in the header.
  static constexpr struct {
    Field field;
    unsigned flag;
  } kOptionalFields[] = {{Field::kExtraLength, kExtraFlag},
                         {Field::kName, kNameFlag},
                         {Field::kComment, kCommentFlag},
                         {Field::kCrc, kHeaderCrcFlag}};
  for (const auto& optional : kOptionalFields) {
    // Relies on Field's enumerators standing in header order, kExtra after kExtraLength. With
    // flags 0x0A, kFixed leads to kName, then kCrc; after the name, kName itself no longer
    // qualifies.
    if (optional.field <= field_ || (flags_ & optional.flag) == 0) continue;
    field_ = optional.field;
    const bool twoBytes = field_ == Field::kExtraLength || field_ == Field::kCrc;
    // A name or comment ends at its zero byte, so it needs no count.
    fieldLeft_ = twoBytes ? kTwoByteField : 0;
    // Both two-byte fields OR into this value, so an extra length left here would spoil the
    // checksum.
    fieldValue_ = 0;
    return Status::kGoingOn;
  }
  return Status::kRead;
}

GzipHeaderReader::Status GzipHeaderReader::Bad(const char* fault) {
  fault_ = fault;
  return Status::kBad;
}

}  // namespace globetile
