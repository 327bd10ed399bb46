/*
 * Wraps a streaming gzip decoder, igzip or zlib as GLOBETILE_HAVE_ISAL decides at build time,
 * behind one State type, so that the header needs neither library. Feed only records where the
 * input lies; Inflate consumes it over as many calls as the output room demands, and the position
 * is kept in the library's stream between calls. Each version turns its library's status codes
 * into the same three results.
 */
#include "engine/globe10/gzip_inflater.h"

#include <new>

#if GLOBETILE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

namespace globetile {

#if GLOBETILE_HAVE_ISAL

namespace {

// The reasons in the words zlib gives for them, which the messages have
// always carried.
const char* ReasonOf(int status) {
  switch (status) {
    case ISAL_INCORRECT_CHECKSUM:
      return "incorrect data check";
    case ISAL_INVALID_WRAPPER:
      return "incorrect header check";
    case ISAL_UNSUPPORTED_METHOD:
      return "unknown compression method";
    case ISAL_INVALID_LOOKBACK:
      return "invalid distance too far back";
    case ISAL_INVALID_SYMBOL:
      return "invalid code";
    default:
      return "invalid block";
  }
}

}  // namespace

struct GzipInflater::State {
  inflate_state stream;
};

GzipInflater::GzipInflater() : state_(std::make_unique<State>()) {
  isal_inflate_init(&state_->stream);
  // Set after isal_inflate_init, which resets the field; it makes igzip read the gzip header and
  // check the trailer instead of expecting bare deflate data.
  state_->stream.crc_flag = ISAL_GZIP;
}

GzipInflater::~GzipInflater() = default;

void GzipInflater::Feed(const unsigned char* bytes, std::size_t count) {
  // The caller feeds a chunk at a time, far below 4 GB.
  state_->stream.next_in = const_cast<unsigned char*>(bytes);
  state_->stream.avail_in = static_cast<std::uint32_t>(count);
}

std::size_t GzipInflater::InputLeft() const { return state_->stream.avail_in; }

std::uint64_t GzipInflater::TotalOut() const { return state_->stream.total_out; }

GzipInflater::Status GzipInflater::Inflate(unsigned char*& out, std::size_t& room) {
  inflate_state& stream = state_->stream;
  stream.next_out = out;
  // The count is narrowed to 32 bits, so room must stay below 4 GB.
  stream.avail_out = static_cast<std::uint32_t>(room);
  const int status = isal_inflate(&stream);
  out = stream.next_out;
  room = stream.avail_out;
  // Only negative statuses are errors; the end of the member shows in block_state instead.
  if (status < 0) {
    corruption_ = ReasonOf(status);
    return Status::kCorrupt;
  }
  return stream.block_state == ISAL_BLOCK_FINISH ? Status::kEnded : Status::kGoingOn;
}

#else

namespace {

// 15: the largest window, as gzip writes; +16: expect a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

struct GzipInflater::State {
  z_stream stream{};
  // Runs even when inflateInit2 fails and the constructor throws; the stream starts zeroed, so
  // inflateEnd then finds nothing to free.
  ~State() { inflateEnd(&stream); }
};

GzipInflater::GzipInflater() : state_(std::make_unique<State>()) {
  // Only a lack of memory makes this fail.
  if (inflateInit2(&state_->stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
}

GzipInflater::~GzipInflater() = default;

void GzipInflater::Feed(const unsigned char* bytes, std::size_t count) {
  state_->stream.next_in = const_cast<unsigned char*>(bytes);
  state_->stream.avail_in = static_cast<uInt>(count);
}

std::size_t GzipInflater::InputLeft() const { return state_->stream.avail_in; }

std::uint64_t GzipInflater::TotalOut() const { return state_->stream.total_out; }

GzipInflater::Status GzipInflater::Inflate(unsigned char*& out, std::size_t& room) {
  z_stream& stream = state_->stream;
  stream.next_out = out;
  stream.avail_out = static_cast<uInt>(room);
  const int status = inflate(&stream, Z_NO_FLUSH);
  out = stream.next_out;
  room = stream.avail_out;
  if (status == Z_STREAM_END) return Status::kEnded;
  // Any other status counts as corrupt, including Z_BUF_ERROR, which zlib returns when it can make
  // no progress; a call therefore needs room, and input or pending output.
  if (status == Z_OK) return Status::kGoingOn;
  // zlib leaves msg null for some statuses, for which zError supplies a general text.
  corruption_ = stream.msg != nullptr ? stream.msg : zError(status);
  return Status::kCorrupt;
}

#endif

}  // namespace globetile
