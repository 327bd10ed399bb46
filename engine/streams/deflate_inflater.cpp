#include "engine/streams/deflate_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <variant>

#include "engine/files/little_endian.h"

#if GLOBETILE_HAVE_ISAL
#include "engine/streams/igzip_library.h"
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

using Status = DeflateInflater::Status;

class ZlibBody {
 public:
  ZlibBody() {
    // Only a lack of memory makes this fail.
    if (inflateInit2(&stream_, kRawDeflateWindowBits) != Z_OK) throw std::bad_alloc();
  }
  ~ZlibBody() { inflateEnd(&stream_); }
  ZlibBody(const ZlibBody&) = delete;
  ZlibBody& operator=(const ZlibBody&) = delete;

  void Restart() {
    inflateReset(&stream_);
    crc_ = 0;
    dataEnded_ = false;
    trailerHeld_ = 0;
  }

  Status Inflate(const unsigned char*& in, std::size_t& left, unsigned char*& out,
                 std::size_t& room, const char*& corruption) {
    if (!dataEnded_) {
      stream_.next_in = const_cast<unsigned char*>(in);
      stream_.avail_in = static_cast<uInt>(left);
      stream_.next_out = out;
      stream_.avail_out = static_cast<uInt>(room);
      const int status = inflate(&stream_, Z_NO_FLUSH);
      crc_ = GzipCrc32(crc_, out, static_cast<std::size_t>(stream_.next_out - out));
      in = stream_.next_in;
      left = stream_.avail_in;
      out = stream_.next_out;
      room = stream_.avail_out;
      if (status == Z_MEM_ERROR) throw std::bad_alloc();
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
        corruption = kInvalidData;
        return Status::kCorrupt;
      }
      if (status != Z_STREAM_END) return Status::kGoingOn;
      dataEnded_ = true;
    }
    const std::size_t taken = std::min(left, kTrailerBytes - trailerHeld_);
    std::memcpy(trailer_ + trailerHeld_, in, taken);
    trailerHeld_ += taken;
    in += taken;
    left -= taken;
    if (trailerHeld_ < kTrailerBytes) return Status::kGoingOn;
    const char* fault = TrailerFault(trailer_, crc_, static_cast<std::uint32_t>(stream_.total_out));
    if (fault == nullptr) return Status::kMemberEnded;
    corruption = fault;
    return Status::kCorrupt;
  }

 private:
  z_stream stream_{};
  std::uint32_t crc_ = 0;
  bool dataEnded_ = false;
  unsigned char trailer_[kTrailerBytes] = {};
  std::size_t trailerHeld_ = 0;
};

#if GLOBETILE_HAVE_ISAL

// igzip checks the trailer itself but answers a wrong checksum and a wrong
// size alike; the trailer's bytes, the last it took, tell which it was.
class IgzipBody {
 public:
  explicit IgzipBody(const IgzipCalls& calls) : calls_(calls) {}

  void Restart() {
    calls_.init(&stream_);
    // No header (that is read apart), the CRC-32 kept and the trailer checked.
    stream_.crc_flag = ISAL_GZIP_NO_HDR_VER;
  }

  Status Inflate(const unsigned char*& in, std::size_t& left, unsigned char*& out,
                 std::size_t& room, const char*& corruption) {
    // The caller feeds a chunk and asks for a band at a time, far below 4 GB.
    stream_.next_in = const_cast<unsigned char*>(in);
    stream_.avail_in = static_cast<std::uint32_t>(left);
    stream_.next_out = out;
    stream_.avail_out = static_cast<std::uint32_t>(room);
    const int status = calls_.inflate(&stream_);
    // On some damaged data igzip leaves avail_in wrapped below zero; what it
    // took is told by next_in alone, and never more than it was given.
    const auto taken = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(stream_.next_in - in, 0, static_cast<std::ptrdiff_t>(left)));
    KeepLastTaken(in, taken);
    in += taken;
    left -= taken;
    out = stream_.next_out;
    room = stream_.avail_out;
    if (status == ISAL_INCORRECT_CHECKSUM) {
      // The checksum first, as zlib checks.
      corruption = LittleEndianUnsigned32(lastTaken_) != stream_.crc ? kWrongCrc : kWrongSize;
      return Status::kCorrupt;
    }
    if (status < 0) {
      corruption = kInvalidData;
      return Status::kCorrupt;
    }
    return stream_.block_state == ISAL_BLOCK_FINISH ? Status::kMemberEnded : Status::kGoingOn;
  }

 private:
  void KeepLastTaken(const unsigned char* taken, std::size_t count) {
    const std::size_t kept = std::min(count, kTrailerBytes);
    std::memmove(lastTaken_, lastTaken_ + kept, kTrailerBytes - kept);
    std::memcpy(lastTaken_ + kTrailerBytes - kept, taken + count - kept, kept);
  }

  const IgzipCalls& calls_;
  inflate_state stream_;
  unsigned char lastTaken_[kTrailerBytes] = {};
};

using Body = std::variant<ZlibBody, IgzipBody>;

Body ChosenBody() {
  if (const IgzipCalls* igzip = LoadedIgzip()) return Body(std::in_place_type<IgzipBody>, *igzip);
  return Body(std::in_place_type<ZlibBody>);
}
#else
using Body = std::variant<ZlibBody>;

Body ChosenBody() { return Body(std::in_place_type<ZlibBody>); }
#endif

}  // namespace

struct DeflateInflater::State {
  Body body = ChosenBody();
};

DeflateInflater::DeflateInflater() : state_(std::make_unique<State>()) { Restart(); }

DeflateInflater::~DeflateInflater() = default;

void DeflateInflater::Restart() {
  std::visit([](auto& body) { body.Restart(); }, state_->body);
}

DeflateInflater::Status DeflateInflater::Inflate(const unsigned char*& in, std::size_t& left,
                                                 unsigned char*& out, std::size_t& room) {
  return std::visit([&](auto& body) { return body.Inflate(in, left, out, room, corruption_); },
                    state_->body);
}

std::uint32_t GzipCrc32(std::uint32_t crc, const unsigned char* bytes, std::size_t count) {
  return static_cast<std::uint32_t>(crc32(crc, bytes, static_cast<uInt>(count)));
}

}  // namespace globetile
