#include "engine/streams/grid_byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/files/file_error.h"
#include "engine/files/input_file.h"
#include "engine/files/little_endian.h"
#include "engine/streams/gzip_inflater.h"

namespace globetile {

namespace {

// Few enough reads and inflate calls per band, and still small beside a band.
constexpr std::size_t kCompressedChunkBytes = 256 * 1024;

// A gzip header is at least ten bytes and its trailer eight: CRC-32, then the
// uncompressed size modulo 2^32, little-endian.
constexpr std::uintmax_t kSmallestGzipFile = 18;
constexpr long kGzipSizeFieldBytes = 4;
constexpr unsigned char kGzipMagic[] = {0x1F, 0x8B};

// errno when the library set it; a failed read always has some reason.
std::string ReadErrorText(const std::string& path) {
  return FileErrorText("Cannot read", path, errno != 0 ? errno : EIO);
}

std::string WrongSizeText(const std::string& path, const ExpectedGridBytes& grid,
                          std::uint64_t size, std::string_view howKnown) {
  std::string text = "Cannot use " + path;
  text += ": a " + std::string(grid.family) + " file of " + std::to_string(grid.rowCount) +
          " rows holds " + std::to_string(grid.bytes) + " bytes, this one holds " +
          std::to_string(size);
  text += howKnown;
  return text;
}

std::string ReadFailureText(const std::string& path, const std::string& reason) {
  return "Cannot read " + path + ": " + reason;
}

std::string EndsEarlyReason(std::string_view what, std::uint64_t got, std::uint64_t wanted) {
  return "the " + std::string(what) + " ends early, after " + std::to_string(got) + " of " +
         std::to_string(wanted) + " bytes";
}

std::string CorruptReason(const std::string& fault) {
  return "the gzip stream is corrupt (" + fault + ")";
}

std::string TooLongReason(const ExpectedGridBytes& grid) {
  return "it holds more data than one " + std::string(grid.family) + " grid of " +
         std::to_string(grid.bytes) + " bytes";
}

// A .gz whose data fails before its end, found before anything was taken
// from it: most likely a download cut short.
std::string NotWholeText(const std::string& path, const ExpectedGridBytes& grid,
                         const std::string& reason) {
  return "Cannot use " + path + ": it is not a whole " + std::string(grid.family) +
         " .gz file, it looks cut off or " + "damaged: " + reason;
}

std::string NotGzipText(const std::string& path) {
  return "Cannot use " + path + ": the name ends in .gz, but the file is not gzip data";
}

// Reads exactly bytes.size() bytes at `offset` from `whence`.
bool ReadAt(std::FILE* file, long offset, int whence, std::span<unsigned char> bytes,
            const std::string& path, std::string& error) {
  errno = 0;
  if (std::fseek(file, offset, whence) == 0 &&
      std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) {
    return true;
  }
  error = ReadErrorText(path);
  return false;
}

// Read through stdio; its size was checked at open, so the end needs no check.
class Plain final : public GridByteStream {
 public:
  static std::unique_ptr<GridByteStream> Open(const std::string& path,
                                              const ExpectedGridBytes& grid, std::string& error) {
    InputFile opened = OpenInputFile(path, "Cannot open", error);
    if (!opened.file) return nullptr;
    if (opened.size != grid.bytes) {
      error = WrongSizeText(path, grid, opened.size, "");
      return nullptr;
    }
    return std::unique_ptr<GridByteStream>(new Plain(path, std::move(opened.file), grid));
  }

  bool Read(std::span<unsigned char> bytes) override {
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file_.get());
    position_ += got;
    if (got == bytes.size()) return true;
    // Shorter than at open: another program is changing the file.
    error_ = std::ferror(file_.get())
                 ? ReadErrorText(path_)
                 : ReadFailureText(path_, EndsEarlyReason("file", position_, grid_.bytes));
    return false;
  }

  bool Skip(std::size_t byteCount) override {
    errno = 0;
    // A band is far below 2 GiB, and so is every file of the family.
    if (std::fseek(file_.get(), static_cast<long>(byteCount), SEEK_CUR) != 0) {
      error_ = ReadErrorText(path_);
      return false;
    }
    position_ += byteCount;
    return true;
  }

  bool ConfirmEnd() override { return true; }

 private:
  using GridByteStream::GridByteStream;

  std::uint64_t position_ = 0;
};

// Decompressed as it is read, once and in order; memory is one chunk of
// compressed input and the inflater's window.
class Gzip final : public GridByteStream {
 public:
  static std::unique_ptr<GridByteStream> Open(const std::string& path,
                                              const ExpectedGridBytes& grid, std::string& error) {
    InputFile opened = OpenInputFile(path, "Cannot open", error);
    if (!opened.file) return nullptr;
    FilePointer& file = opened.file;
    if (opened.size < kSmallestGzipFile) {
      error = NotGzipText(path);
      return nullptr;
    }
    unsigned char magic[std::size(kGzipMagic)] = {};
    if (!ReadAt(file.get(), 0, SEEK_SET, magic, path, error)) return nullptr;
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kGzipMagic))) {
      error = NotGzipText(path);
      return nullptr;
    }
    const std::optional<std::uint32_t> recorded = RecordedSize(file.get(), path, error);
    if (!recorded) return nullptr;
    std::unique_ptr<Gzip> stream(new Gzip(path, std::move(file), grid));
    // The trailer holds the size modulo 2^32.
    if (*recorded == static_cast<std::uint32_t>(grid.bytes)) return stream;
    // A whole grid of its family, but of another size.
    if (grid.isOtherWholeSize && grid.isOtherWholeSize(*recorded)) {
      error = WrongSizeText(path, grid, *recorded, " according to its gzip trailer");
      return nullptr;
    }
    // Any other size is only a hint: the last trailer of several members,
    // the end of zero padding, or bytes of a file cut off. Inflating the file
    // once tells, before anything is taken from it.
    if (!stream->CheckInflatedSize(error)) return nullptr;
    return stream;
  }

  bool Read(std::span<unsigned char> bytes) override {
    const std::optional<std::size_t> unfilled = InflateInto(bytes.data(), bytes.size());
    if (!unfilled) return false;
    if (*unfilled == 0) return true;
    // Every member ended before the grid was whole, though the last trailer
    // recorded its size: another program is changing the file.
    Damaged(EndsEarly());
    return false;
  }

  bool Skip(std::size_t byteCount) override {
    std::vector<unsigned char> discarded(std::min(byteCount, kCompressedChunkBytes));
    while (byteCount > 0) {
      const std::size_t part = std::min(byteCount, discarded.size());
      if (!Read(std::span(discarded).first(part))) return false;
      byteCount -= part;
    }
    return true;
  }

  // The inflater checks a trailer's CRC-32 and size only when it reaches
  // it, after the member's last byte; and members, padding or other bytes
  // may follow the grid. Data past the grid is inflated to the end, since
  // damage, which the trailer would show, makes more of it too.
  bool ConfirmEnd() override {
    unsigned char extra = 0;
    const std::optional<std::size_t> unfilled = InflateInto(&extra, 1);
    if (!unfilled) return false;
    if (*unfilled == 1) return true;
    if (DiscardToEnd()) Damaged(TooLongReason(grid_));
    return false;
  }

 private:
  Gzip(std::string path, FilePointer file, ExpectedGridBytes grid)
      : GridByteStream(std::move(path), std::move(file), std::move(grid)),
        input_(kCompressedChunkBytes) {}

  // The size the trailer records, the last four bytes; leaves the file at
  // its start.
  static std::optional<std::uint32_t> RecordedSize(std::FILE* file, const std::string& path,
                                                   std::string& error) {
    unsigned char field[kGzipSizeFieldBytes] = {};
    if (!ReadAt(file, -kGzipSizeFieldBytes, SEEK_END, field, path, error)) return std::nullopt;
    if (!Rewind(file, path, error)) return std::nullopt;
    return LittleEndianUnsigned32(field);
  }

  static bool Rewind(std::FILE* file, const std::string& path, std::string& error) {
    errno = 0;
    if (std::fseek(file, 0, SEEK_SET) == 0) return true;
    error = ReadErrorText(path);
    return false;
  }

  // Inflates the whole file, then rewinds it; false, with `error` set,
  // unless it is sound and holds exactly the grid.
  bool CheckInflatedSize(std::string& error) {
    if (!DiscardToEnd()) {
      error = damage_.empty() ? error_ : NotWholeText(path_, grid_, damage_);
      return false;
    }
    const std::uint64_t size = inflater_.TotalOut();
    if (size != grid_.bytes) {
      error = size > grid_.bytes ? "Cannot use " + path_ + ": " + TooLongReason(grid_)
                                 : WrongSizeText(path_, grid_, size, " once inflated");
      return false;
    }
    inflater_.Restart();
    ended_ = false;
    return Rewind(file_.get(), path_, error);
  }

  // Inflates what is left of the file, keeping none of it; false, with
  // Error set, on a failure.
  bool DiscardToEnd() {
    std::vector<unsigned char> discarded(kCompressedChunkBytes);
    while (!ended_) {
      if (!InflateInto(discarded.data(), discarded.size())) return false;
    }
    return true;
  }

  // Decompresses until `count` bytes are at `bytes` or the file ends;
  // returns how many of them are left unfilled, or nothing, with Error set,
  // on a failure.
  std::optional<std::size_t> InflateInto(unsigned char* bytes, std::size_t count) {
    while (count > 0 && !ended_) {
      if (inflater_.InputLeft() == 0 && !FillInput()) return std::nullopt;
      switch (inflater_.Inflate(bytes, count)) {
        case GzipInflater::Status::kGoingOn:
          break;
        case GzipInflater::Status::kEnded:
          ended_ = true;
          break;
        case GzipInflater::Status::kCorrupt:
          Damaged(CorruptReason(inflater_.Corruption()));
          return std::nullopt;
        case GzipInflater::Status::kCutOff:
          Damaged(EndsEarly());
          return std::nullopt;
        case GzipInflater::Status::kTrailingBytes:
          Damaged("what follows its gzip data, from byte " +
                  std::to_string(inflater_.TrailingBytesAt()) + " on, is not a gzip member");
          return std::nullopt;
      }
    }
    return count;
  }

  // At the end of the file the inflater is told so instead.
  bool FillInput() {
    errno = 0;
    const std::size_t got = std::fread(input_.data(), 1, input_.size(), file_.get());
    if (got > 0) {
      inflater_.Feed(input_.data(), got);
    } else if (std::ferror(file_.get())) {
      error_ = ReadErrorText(path_);
      return false;
    } else {
      inflater_.EndInput();
    }
    return true;
  }

  // The file's data is not sound, for `reason`, as opposed to unreadable.
  void Damaged(std::string reason) {
    error_ = ReadFailureText(path_, reason);
    damage_ = std::move(reason);
  }

  std::string EndsEarly() const {
    const std::uint64_t got = inflater_.TotalOut();
    if (got < grid_.bytes) return EndsEarlyReason("gzip stream", got, grid_.bytes);
    return "the gzip stream ends early, in a member after the grid's " +
           std::to_string(grid_.bytes) + " bytes";
  }

  GzipInflater inflater_;
  bool ended_ = false;  // the inflater has reached the end of the file
  std::vector<unsigned char> input_;
  std::string damage_;  // why the data is not sound, once it turned out so
};

}  // namespace

std::unique_ptr<GridByteStream> GridByteStream::Open(const std::string& path, bool compressed,
                                                     const ExpectedGridBytes& grid,
                                                     std::string& error) {
  return compressed ? Gzip::Open(path, grid, error) : Plain::Open(path, grid, error);
}

}  // namespace globetile
