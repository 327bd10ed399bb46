#include "engine/tile/tile_reader.h"

#include <algorithm>
#include <cerrno>

#include "engine/files/file_error.h"
#include "engine/files/input_file.h"
#include "engine/files/little_endian.h"

namespace globetile {

namespace {

// Small enough to keep memory flat, large enough to read a tile of any band
// (at most 121 x 121 values) in one call.
constexpr std::size_t kChunkBytes = 32 * 1024;

}  // namespace

TileReader::TileReader(const std::string& path, const GridDescription& grid)
    : grid_(grid),
      path_(path),
      byteSize_(grid.ByteSize()),
      bytesLeftInFile_(byteSize_),
      buffer_(kChunkBytes) {
  InputFile opened = OpenInputFile(path, "Cannot open the tile", error_);
  file_ = std::move(opened.file);
  fileSize_ = opened.size;
  if (!file_) return;
  // Our own buffer serves; a second one inside the FILE would only copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

void TileReader::FillBuffer() {
  if (!file_) {
    endReached_ = true;
    return;
  }
  // Keep an odd byte left over from the last chunk.
  const std::size_t carried = bufferFill_ - bufferPosition_;
  std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(bufferPosition_),
            buffer_.begin() + static_cast<std::ptrdiff_t>(bufferFill_), buffer_.begin());
  bufferFill_ = carried;
  bufferPosition_ = 0;
  const std::size_t wanted =
      std::min(buffer_.size() - carried,
               static_cast<std::size_t>(std::max<std::int64_t>(bytesLeftInFile_, 0)));
  if (wanted == 0) {
    endReached_ = true;
    return;
  }
  errno = 0;
  const std::size_t got = std::fread(buffer_.data() + carried, 1, wanted, file_.get());
  bufferFill_ += got;
  bytesLeftInFile_ -= static_cast<std::int64_t>(got);
  if (got < wanted) {
    if (std::ferror(file_.get())) error_ = FileErrorText("Cannot read the tile", path_, errno);
    endReached_ = true;
  }
}

// Whole runs of buffered values at a time, so that the loop over a row's
// bytes is a tight one.
void TileReader::ReadValues(std::span<std::int16_t> values) {
  while (!values.empty()) {
    if (bufferFill_ - bufferPosition_ < 2 && !endReached_) FillBuffer();
    const std::size_t buffered = (bufferFill_ - bufferPosition_) / 2;
    if (buffered == 0) break;
    const std::size_t count = std::min(buffered, values.size());
    const unsigned char* bytes = &buffer_[bufferPosition_];
    for (std::size_t i = 0; i < count; ++i) values[i] = LittleEndianValue(bytes + 2 * i);
    bufferPosition_ += 2 * count;
    valuesHeld_ += static_cast<std::int64_t>(count);
    values = values.subspan(count);
  }
  std::fill(values.begin(), values.end(), kMissingValue);
}

bool TileReader::IsLongerThanExpected() const {
  return bytesLeftInFile_ <= 0 && fileSize_ > static_cast<std::uintmax_t>(byteSize_);
}

}  // namespace globetile
