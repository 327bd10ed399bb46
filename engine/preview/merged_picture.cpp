#include "engine/preview/merged_picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>

#include "engine/preview/png_row_writer.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/row_filters.h"

namespace globetile {

namespace {

constexpr std::size_t kPixels = kPreviewPixelsPerDegree;
constexpr std::size_t kRgbaBytes = 4;
static_assert(sizeof(Rgba) == kRgbaBytes);
// The box comes in GLOBE cells, which are the picture's pixels.
static_assert(kPreviewPixelsPerDegree == kGlobeCellsPerDegree);
constexpr std::size_t kPaletteEntries = 256;  // with transparent
constexpr std::size_t kCompressedPiece = 64 * 1024;

void PutBigEndian(unsigned char* bytes, std::uint32_t number) {
  for (const int shift : {24, 16, 8, 0}) *bytes++ = static_cast<unsigned char>(number >> shift);
}

void AppendBigEndian(std::vector<unsigned char>& bytes, std::uint32_t number) {
  bytes.resize(bytes.size() + 4);
  PutBigEndian(bytes.data() + bytes.size() - 4, number);
}

}  // namespace

// A square's rows, copied into its columns of its band; the pixels that lie
// outside the picture's box are dropped.
class MergedPicture::BandRows : public PixelRows {
 public:
  // `firstColumn` is the square's west pixel in the picture and
  // `firstRow` its north row in the band, both below 0 where the square
  // begins outside the box; the band holds `rowCount` rows.
  BandRows(const MergedPicture& picture, std::vector<unsigned char>& rows, int firstColumn,
           int firstRow, int rowCount)
      : picture_(picture),
        rows_(rows),
        firstColumn_(firstColumn),
        row_(firstRow),
        rowCount_(rowCount) {}

  void WriteRow(std::span<const Rgba> pixels) override {
    const int row = row_++;
    if (row < 0 || row >= rowCount_) return;
    const int width = picture_.pixels_.east - picture_.pixels_.west;
    const int from = std::max(0, -firstColumn_);
    const int to = std::min(static_cast<int>(pixels.size()), width - firstColumn_);
    if (from >= to) return;
    pixels = pixels.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    unsigned char* at = rows_.data() + static_cast<std::size_t>(row) * picture_.rowBytes_ + 1 +
                        static_cast<std::size_t>(firstColumn_ + from) * picture_.bytesPerPixel_;
    if (picture_.indexOfColour_.empty()) {
      for (const Rgba& pixel : pixels) at = std::copy_n(&pixel.red, kRgbaBytes, at);
    } else {
      WriteIndices(pixels, at);
    }
  }

 private:
  // Objects are runs of pixels of one colour.
  void WriteIndices(std::span<const Rgba> pixels, unsigned char* at) {
    for (const Rgba& pixel : pixels) {
      const std::uint32_t colour = Packed(pixel);
      if (colour != lastColour_) {
        lastColour_ = colour;
        lastIndex_ = picture_.IndexOf(colour);
      }
      *at++ = lastIndex_;
    }
  }

  const MergedPicture& picture_;
  std::vector<unsigned char>& rows_;
  int firstColumn_;
  int row_;  // in the band, of the next row to come
  int rowCount_;
  std::uint32_t lastColour_ = 0;
  unsigned char lastIndex_ = 0;
};

// Index 0 is transparent, then the colours in their order: the palette
// (PLTE) and the alpha of each entry (tRNS).
std::vector<unsigned char> MergedPicture::IndexedColours(const ValueColours& colours) {
  std::vector<unsigned char> palette{0, 0, 0};
  std::vector<unsigned char> alphas{0};
  indexOfColour_.emplace_back(0, 0);
  for (std::size_t slot = 0; slot < colours.SlotCount(); ++slot) {
    const Rgba colour = colours.ColourOfSlot(slot);
    const auto index = static_cast<unsigned char>(slot + 1);
    indexOfColour_.emplace_back(Packed(colour), index);
    palette.insert(palette.end(), {colour.red, colour.green, colour.blue});
    alphas.push_back(colour.alpha);
  }
  std::stable_sort(indexOfColour_.begin(), indexOfColour_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  WriteChunk("PLTE", palette.data(), palette.size());
  return alphas;
}

// A colour no object has (none comes) shows transparent.
unsigned char MergedPicture::IndexOf(std::uint32_t colour) const {
  const auto found = std::lower_bound(indexOfColour_.begin(), indexOfColour_.end(), colour,
                                      [](const std::pair<std::uint32_t, unsigned char>& entry,
                                         std::uint32_t key) { return entry.first < key; });
  return found != indexOfColour_.end() && found->first == colour ? found->second : 0;
}

// The PNG's signature, its header, the palette where there is one, and the
// zlib stream's header (deflate, a 32 KB window, the default compression)
// come first.
MergedPicture::MergedPicture(OutputBuffer& out, const CellBox& pixels,
                             const std::map<int, std::size_t>& squaresPerBand,
                             const ValueColours& colours)
    : out_(out),
      bytesPerPixel_(colours.SlotCount() < kPaletteEntries ? 1 : kRgbaBytes),
      rowBytes_(1 + static_cast<std::size_t>(pixels.east - pixels.west) * bytesPerPixel_),
      pixels_(pixels),
      southBand_(DegreeOfCell(pixels.south)),
      nextBand_(DegreeOfCell(pixels.north - 1)) {
  for (const auto& [latitude, squares] : squaresPerBand) bands_[latitude].squaresLeft = squares;
  out_.Append(std::string_view("\x89PNG\r\n\x1a\n", 8));
  std::vector<unsigned char> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(pixels.east - pixels.west));
  AppendBigEndian(header, static_cast<std::uint32_t>(pixels.north - pixels.south));
  // 8 bits a channel or an index, indexed or RGBA, deflate, adaptive
  // filters (each row says none), not interlaced.
  const unsigned char colourType = bytesPerPixel_ == 1 ? 3 : 6;
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  WriteChunk("IHDR", header.data(), header.size());
  if (bytesPerPixel_ == 1) {
    const std::vector<unsigned char> alphas = IndexedColours(colours);
    WriteChunk("tRNS", alphas.data(), alphas.size());
  }
  const std::array<unsigned char, 2> zlibHeader{0x78, 0x9c};
  WriteChunk("IDAT", zlibHeader.data(), zlibHeader.size());
}

// Takes no memory: the bands are written as the squares settle, where
// memory that ran out must not leave a chunk half written.
void MergedPicture::WriteChunk(const char* type, const unsigned char* bytes, std::size_t size) {
  std::array<unsigned char, 8> head{};
  PutBigEndian(head.data(), static_cast<std::uint32_t>(size));
  std::copy_n(type, 4, head.begin() + 4);
  uLong crc = crc32(0, head.data() + 4, 4);
  // zlib takes no bytes at all for a request to start anew.
  if (size > 0) crc = crc32_z(crc, bytes, size);
  out_.Append(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
  out_.Append(std::string_view(reinterpret_cast<const char*>(bytes), size));
  std::array<unsigned char, 4> tail{};
  PutBigEndian(tail.data(), static_cast<std::uint32_t>(crc));
  out_.Append(std::string_view(reinterpret_cast<const char*>(tail.data()), tail.size()));
}

// Called under the lock: a band's rows are made when its first square
// comes, in the memory of a band compressed before where there is one
// (freed and taken again on other threads, such memory stayed with the
// allocator's arenas, a band's worth for every worker). All zero: every
// row unfiltered, every pixel transparent.
std::vector<unsigned char>& MergedPicture::RowsOfBand(Band& band, int latitude) {
  if (!band.rows.empty()) return band.rows;
  if (!spare_.empty()) {
    band.rows = std::move(spare_.back());
    spare_.pop_back();
  }
  band.rows.assign(rowBytes_ * RowsIn(latitude), 0);
  return band.rows;
}

// The band's rows within the box: a degree's, or fewer at its north and
// south edges, none for a band outside it.
std::size_t MergedPicture::RowsIn(int latitude) const {
  const int pixels = kPreviewPixelsPerDegree;
  return static_cast<std::size_t>(std::max(0, std::min(pixels_.north, (latitude + 1) * pixels) -
                                                  std::max(pixels_.south, latitude * pixels)));
}

// A band begins only while the bands held take less than kMostRowBytes,
// or none is being compressed: where compressing is slower than painting
// (RGBA pixels of a palette's gradients), bands would pile up waiting for
// it, 5 MB each for a picture 90 degrees wide. A compression ends on its
// own, so the wait does too.
std::unique_ptr<PixelRows> MergedPicture::RowsOf(int longitude, int latitude) {
  std::unique_lock lock(mutex_);
  Band& band = bands_[latitude];
  if (band.rows.empty()) {
    compressionEnded_.wait(lock, [this] {
      return compressing_ == 0 || (heldBands_ + 1) * rowBytes_ * kPixels <= kMostRowBytes;
    });
    ++heldBands_;
  }
  const int pixels = kPreviewPixelsPerDegree;
  const int squareNorth = (latitude + 1) * pixels;
  return std::make_unique<BandRows>(
      *this, RowsOfBand(band, latitude), longitude * pixels - pixels_.west,
      std::min(pixels_.north, squareNorth) - squareNorth, static_cast<int>(RowsIn(latitude)));
}

// Filtered and compressed as gdaldem's pictures are (zlib's level 6), so
// that a preview takes no more room than the GIS tools' own; the colours of
// a palette PNG are indexes, which filters do not help.
MergedPicture::Compressed MergedPicture::Compress(std::vector<unsigned char>& rows) {
  if (bytesPerPixel_ > 1) FilterRows(rows, rowBytes_, bytesPerPixel_);
  Compressed compressed;
  compressed.adler = static_cast<std::uint32_t>(adler32_z(1, rows.data(), rows.size()));
  z_stream stream{};
  if (deflateInit2(&stream, kPreviewCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  stream.next_in = const_cast<unsigned char*>(rows.data());
  stream.avail_in = static_cast<uInt>(rows.size());
  std::size_t used = 0;
  int status = Z_OK;
  try {
    do {
      compressed.bytes.resize(used + kCompressedPiece);
      stream.next_out = compressed.bytes.data() + used;
      stream.avail_out = static_cast<uInt>(kCompressedPiece);
      status = deflate(&stream, Z_SYNC_FLUSH);
      used = compressed.bytes.size() - stream.avail_out;
    } while (status == Z_OK && stream.avail_out == 0);
  } catch (...) {
    deflateEnd(&stream);
    throw;
  }
  deflateEnd(&stream);
  if (status != Z_OK && status != Z_BUF_ERROR) throw std::bad_alloc();
  compressed.bytes.resize(used);
  return compressed;
}

void MergedPicture::SquareDone(int latitude) {
  std::unique_lock lock(mutex_);
  Band& band = bands_[latitude];
  if (--band.squaresLeft > 0) return;
  std::vector<unsigned char> rows = std::move(band.rows);
  if (!rows.empty()) {
    ++compressing_;
    lock.unlock();
    Compressed compressed;
    std::string failure;
    try {
      compressed = Compress(rows);
    } catch (const std::bad_alloc&) {
      failure = "Out of memory compressing";
    }
    lock.lock();
    --compressing_;
    --heldBands_;
    compressionEnded_.notify_all();
    band.compressed = std::move(compressed);
    // Rows kept for the next band spare it memory; without memory to keep
    // them, they go.
    try {
      spare_.push_back(std::move(rows));
    } catch (const std::bad_alloc&) {
    }
    if (!failure.empty()) Fail(failure);
  }
  band.ready = true;
  WriteReadyBands();
}

// A text that needs memory gives way to one that fits in the string's own.
void MergedPicture::Fail(const std::string& failure) {
  if (!failure_.empty()) return;
  try {
    failure_ = failure;
  } catch (const std::bad_alloc&) {
    failure_ = "Out of memory";
  }
}

// Called under the lock. A band without squares, or whose squares painted
// nothing, is transparent: compressed once for each height of band, when
// the first such band comes.
void MergedPicture::WriteReadyBands() {
  while (nextBand_ >= southBand_ && failure_.empty()) {
    const auto band = bands_.find(nextBand_);
    if (band != bands_.end() && !band->second.ready) return;
    const bool painted = band != bands_.end() && !band->second.compressed.bytes.empty();
    const std::size_t bytes = rowBytes_ * RowsIn(nextBand_);
    Compressed& transparent = transparent_[bytes];
    if (!painted && transparent.bytes.empty()) {
      try {
        std::vector<unsigned char> rows(bytes, 0);
        transparent = Compress(rows);
      } catch (const std::bad_alloc&) {
        Fail("Out of memory compressing");
        return;
      }
    }
    const Compressed& compressed = painted ? band->second.compressed : transparent;
    WriteChunk("IDAT", compressed.bytes.data(), compressed.bytes.size());
    adler_ = static_cast<std::uint32_t>(
        adler32_combine(adler_, compressed.adler, static_cast<z_off_t>(bytes)));
    if (band != bands_.end()) bands_.erase(band);
    --nextBand_;
  }
}

// The last block, empty, and the checksum of all the rows end the zlib
// stream.
bool MergedPicture::Finish() {
  const std::lock_guard guard(mutex_);
  WriteReadyBands();
  if (!failure_.empty()) return false;
  if (nextBand_ >= southBand_) {
    Fail("Not every square was drawn into");
    return false;
  }
  std::vector<unsigned char> end{0x03, 0x00};
  AppendBigEndian(end, adler_);
  WriteChunk("IDAT", end.data(), end.size());
  WriteChunk("IEND", nullptr, 0);
  return true;
}

}  // namespace globetile
