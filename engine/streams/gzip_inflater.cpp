/*
 * Steps through a gzip file as a state machine: header, body, then between members, where a zero
 * byte leads to padding and any other byte to another header. Inflate() runs the reader that part_
 * names; the readers share the cursor in_ and left_, and an empty result sends the loop round
 * again. Running out of input means kGoingOn until EndInput() has been called, and only then
 * kEnded or kCutOff. Restart() comes before each further file.
 */
#include "engine/streams/gzip_inflater.h"

namespace globetile {

void GzipInflater::Restart() {
  header_.Restart();
  part_ = Part::kHeader;
  stopped_ = Status::kGoingOn;
  in_ = nullptr;
  left_ = 0;
  inputEnded_ = false;
  firstMember_ = true;
  fed_ = 0;
  totalOut_ = 0;
  memberStart_ = 0;
  corruption_ = "";
}

void GzipInflater::Feed(const unsigned char* bytes, std::size_t count) {
  // Replaces the cursor rather than appending, so it must be called only once InputLeft() is 0:
  // bytes still unread would be skipped, yet counted in fed_.
  in_ = bytes;
  left_ = count;
  fed_ += count;
}

GzipInflater::Status GzipInflater::Inflate(unsigned char*& out, std::size_t& room) {
  // Nothing past the room is looked at: a fault after the bytes asked for
  // shows with the next that are asked for.
  while (stopped_ == Status::kGoingOn && room > 0) {
    std::optional<Status> status;
    switch (part_) {
      case Part::kHeader:
        status = ReadHeader();
        break;
      case Part::kBody:
        status = ReadBody(out, room);
        break;
      case Part::kBetweenMembers:
        status = ReadBetweenMembers();
        break;
      case Part::kPadding:
        status = ReadPadding();
        break;
    }
    // Waiting leaves stopped_ as it is, so the next call resumes in the same part; without this
    // return the loop would spin.
    if (status == Status::kGoingOn) return Status::kGoingOn;
    if (status) stopped_ = *status;
  }
  return stopped_;
}

std::optional<GzipInflater::Status> GzipInflater::ReadHeader() {
  switch (header_.Read(in_, left_)) {
    case GzipHeaderReader::Status::kRead:
      body_.Restart();
      part_ = Part::kBody;
      return std::nullopt;
    case GzipHeaderReader::Status::kGoingOn:
      return InputUsedUp(Status::kCutOff);
    case GzipHeaderReader::Status::kNotGzip:
      if (!firstMember_) return Status::kTrailingBytes;
      corruption_ = "incorrect header check";
      return Status::kCorrupt;
    case GzipHeaderReader::Status::kBad:
      corruption_ = header_.Fault();
      return Status::kCorrupt;
  }
  return std::nullopt;
}

std::optional<GzipInflater::Status> GzipInflater::ReadBody(unsigned char*& out, std::size_t& room) {
  const unsigned char* const start = out;
  const DeflateInflater::Status status = body_.Inflate(in_, left_, out, room);
  totalOut_ += static_cast<std::uint64_t>(out - start);
  switch (status) {
    case DeflateInflater::Status::kCorrupt:
      corruption_ = body_.Corruption();
      return Status::kCorrupt;
    case DeflateInflater::Status::kMemberEnded:
      firstMember_ = false;
      part_ = Part::kBetweenMembers;
      return std::nullopt;
    case DeflateInflater::Status::kGoingOn:
      break;
  }
  // Room is tested before input: when both run out together, the body may still have output or its
  // trailer to deal with, and after EndInput() the other order would report kCutOff.
  if (room == 0) return Status::kGoingOn;
  if (left_ > 0) return std::nullopt;
  return InputUsedUp(Status::kCutOff);
}

std::optional<GzipInflater::Status> GzipInflater::ReadBetweenMembers() {
  if (left_ == 0) return InputUsedUp(Status::kEnded);
  // Noted before the header reader consumes anything: with 100 bytes fed and 30 left, the next
  // member starts at 70.
  memberStart_ = Position();
  if (*in_ == 0) {
    part_ = Part::kPadding;
  } else {
    header_.Restart();
    part_ = Part::kHeader;
  }
  return std::nullopt;
}

std::optional<GzipInflater::Status> GzipInflater::ReadPadding() {
  // memberStart_ still points at the first zero, so for zeros at 70 to 72 and another byte at 73,
  // TrailingBytesAt() gives 70.
  for (; left_ > 0; ++in_, --left_) {
    if (*in_ != 0) return Status::kTrailingBytes;
  }
  return InputUsedUp(Status::kEnded);
}

GzipInflater::Status GzipInflater::InputUsedUp(Status atEnd) const {
  return inputEnded_ ? atEnd : Status::kGoingOn;
}

}  // namespace globetile
