#include "engine/streams/deflate_inflater.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/files/little_endian.h"

#if GLOBETILE_HAVE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

namespace globetile {

namespace {

// CRC-32, then the uncompressed size modulo 2^32, little-endian.
constexpr std::size_t kTrailerBytes = 8;

// A trailer's faults in zlib's words, which the messages have always
// carried. The libraries tell damaged deflate data apart differently, and
// not always at the same place, so one plain reason serves for all of it.
constexpr const char* kInvalidData = "invalid compressed data";
constexpr const char* kWrongCrc = "incorrect data check";
constexpr const char* kWrongSize = "incorrect length check";

}  // namespace

#if GLOBETILE_HAVE_ISAL

// igzip checks the trailer itself but answers a wrong checksum and a wrong
// size alike; the trailer's bytes, the last it took, tell which it was.
struct DeflateInflater::State {
  inflate_state stream;
  unsigned char lastTaken[kTrailerBytes] = {};

  void KeepLastTaken(const unsigned char* taken, std::size_t count) {
    const std::size_t kept = std::min(count, kTrailerBytes);
    std::memmove(lastTaken, lastTaken + kept, kTrailerBytes - kept);
    std::memcpy(lastTaken + kTrailerBytes - kept, taken + count - kept, kept);
  }
};

DeflateInflater::DeflateInflater() : state_(std::make_unique<State>()) { Restart(); }

DeflateInflater::~DeflateInflater() = default;

void DeflateInflater::Restart() {
  isal_inflate_init(&state_->stream);
  // No header (that is read apart), the CRC-32 kept and the trailer checked.
  state_->stream.crc_flag = ISAL_GZIP_NO_HDR_VER;
}

DeflateInflater::Status DeflateInflater::Inflate(const unsigned char*& in, std::size_t& left,
                                                 unsigned char*& out, std::size_t& room) {
  inflate_state& stream = state_->stream;
  // The caller feeds a chunk and asks for a band at a time, far below 4 GB.
  stream.next_in = const_cast<unsigned char*>(in);
  stream.avail_in = static_cast<std::uint32_t>(left);
  stream.next_out = out;
  stream.avail_out = static_cast<std::uint32_t>(room);
  const int status = isal_inflate(&stream);
  // On some damaged data igzip leaves avail_in wrapped below zero; what it
  // took is told by next_in alone, and never more than it was given.
  const auto taken = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(stream.next_in - in, 0, static_cast<std::ptrdiff_t>(left)));
  state_->KeepLastTaken(in, taken);
  in += taken;
  left -= taken;
  out = stream.next_out;
  room = stream.avail_out;
  if (status == ISAL_INCORRECT_CHECKSUM) {
    // The checksum first, as zlib checks.
    corruption_ = LittleEndianUnsigned32(state_->lastTaken) != stream.crc ? kWrongCrc : kWrongSize;
    return Status::kCorrupt;
  }
  if (status < 0) {
    corruption_ = kInvalidData;
    return Status::kCorrupt;
  }
  return stream.block_state == ISAL_BLOCK_FINISH ? Status::kMemberEnded : Status::kGoingOn;
}

std::uint32_t GzipCrc32(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
  return crc32_gzip_refl(crc, bytes, count);
}

#else

namespace {

// 15: the largest window, as gzip writes; negative: bare deflate data, the
// header and trailer being read apart.
constexpr int kRawDeflateWindowBits = -15;

// Why the trailer does not fit the data, or nullptr when it does; the
// checksum first, as igzip checks.
const char* TrailerFault(const unsigned char* trailer, std::uint32_t crc, std::uint32_t size) {
  if (LittleEndianUnsigned32(trailer) != crc) return kWrongCrc;
  if (LittleEndianUnsigned32(trailer + 4) != size) return kWrongSize;
  return nullptr;
}

}  // namespace

struct DeflateInflater::State {
  z_stream stream{};
  std::uint32_t crc = 0;
  bool dataEnded = false;
  unsigned char trailer[kTrailerBytes] = {};
  std::size_t trailerHeld = 0;

  ~State() { inflateEnd(&stream); }
};

DeflateInflater::DeflateInflater() : state_(std::make_unique<State>()) {
  // Only a lack of memory makes this fail.
  if (inflateInit2(&state_->stream, kRawDeflateWindowBits) != Z_OK) throw std::bad_alloc();
}

DeflateInflater::~DeflateInflater() = default;

void DeflateInflater::Restart() {
  inflateReset(&state_->stream);
  state_->crc = 0;
  state_->dataEnded = false;
  state_->trailerHeld = 0;
}

DeflateInflater::Status DeflateInflater::Inflate(const unsigned char*& in, std::size_t& left,
                                                 unsigned char*& out, std::size_t& room) {
  State& state = *state_;
  z_stream& stream = state.stream;
  if (!state.dataEnded) {
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(left);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    const int status = inflate(&stream, Z_NO_FLUSH);
    state.crc =
        static_cast<std::uint32_t>(crc32(state.crc, out, static_cast<uInt>(stream.next_out - out)));
    in = stream.next_in;
    left = stream.avail_in;
    out = stream.next_out;
    room = stream.avail_out;
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      corruption_ = kInvalidData;
      return Status::kCorrupt;
    }
    if (status != Z_STREAM_END) return Status::kGoingOn;
    state.dataEnded = true;
  }
  const std::size_t taken = std::min(left, kTrailerBytes - state.trailerHeld);
  std::memcpy(state.trailer + state.trailerHeld, in, taken);
  state.trailerHeld += taken;
  in += taken;
  left -= taken;
  if (state.trailerHeld < kTrailerBytes) return Status::kGoingOn;
  const char* fault =
      TrailerFault(state.trailer, state.crc, static_cast<std::uint32_t>(stream.total_out));
  if (fault == nullptr) return Status::kMemberEnded;
  corruption_ = fault;
  return Status::kCorrupt;
}

std::uint32_t GzipCrc32(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
  return static_cast<std::uint32_t>(crc32(crc, bytes, static_cast<uInt>(count)));
}

#endif

}  // namespace globetile
