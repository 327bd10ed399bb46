// The merged picture: bands compressed apart and joined into one PNG, read
// back chunk by chunk (each chunk's checksum, one zlib stream with its own
// checksum) and with libpng, whatever order the squares come in, in RGBA
// and in a palette.
#include "engine/preview/merged_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/preview/preview_painter.h"

namespace globetile {
namespace {

constexpr int kPixels = kPreviewPixelsPerDegree;

class CollectedBytes : public ByteDestination {
 public:
  int Write(std::span<const char> bytes) override {
    text.append(bytes.data(), bytes.size());
    return 0;
  }
  std::string text;
};

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return number;
}

struct Chunks {
  std::string header;  // IHDR's data
  std::string zlib;    // every IDAT's data, in order
  std::vector<std::string> types;
};

// Checks the signature and every chunk's CRC on the way.
Chunks ReadChunks(const std::string& png) {
  Chunks chunks;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndianAt(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    EXPECT_EQ(BigEndianAt(png, at + 8 + length), crc32(0, typeAndData, length + 4)) << type;
    chunks.types.push_back(type);
    if (type == "IHDR") chunks.header = data;
    if (type == "IDAT") chunks.zlib += data;
    at += 12 + length;
  }
  return chunks;
}

std::int16_t ValueAt(int longitude, int latitude, int row, int column) {
  return static_cast<std::int16_t>(longitude * 1000 + latitude * 300 + row * 7 + column * 3 - 2000);
}

// Thousands of colours: RGBA pixels.
Rgba Gradient(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return Rgba{static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits),
              static_cast<std::uint8_t>(bits * 3), static_cast<std::uint8_t>(128 + bits % 128)};
}

// Classes: a palette of seven colours, one of them half transparent.
Rgba Classes(std::int16_t value) {
  static const Rgba classes[] = {{10, 20, 30, 255}, {200, 0, 0, 255},   {0, 200, 0, 255},
                                 {0, 0, 200, 128},  {255, 255, 0, 255}, {90, 90, 90, 255},
                                 {1, 2, 3, 255}};
  return classes[static_cast<std::uint16_t>(value) / 500 % 7];
}

void Paint(MergedPicture& picture, const ValueColours& colours, int longitude, int latitude) {
  const std::unique_ptr<PixelRows> rows = picture.RowsOf(longitude, latitude);
  std::vector<Rgba> pixels(kPixels);
  for (int row = 0; row < kPixels; ++row) {
    for (int column = 0; column < kPixels; ++column) {
      pixels[static_cast<std::size_t>(column)] =
          colours.ColourOf(ValueAt(longitude, latitude, row, column));
    }
    rows->WriteRow(pixels);
  }
}

// The colours and the box in pixels: the squares' whole, or a box that
// cuts them on every side and ends two bands within a degree.
struct Colouring {
  const char* name;
  Rgba (*colourOf)(std::int16_t);
  CellBox pixels;
};

std::ostream& operator<<(std::ostream& out, const Colouring& colouring) {
  return out << colouring.name;
}

constexpr CellBox kWholeSquares{0, 10 * kPixels, 3 * kPixels, 14 * kPixels};
constexpr CellBox kCutBox{50, 10 * kPixels + 30, 3 * kPixels - 7, 14 * kPixels - 45};

struct Square {
  int longitude;
  int latitude;
  bool paints;  // one that failed paints nothing
};

// Squares over 3 degrees from 10 to 14 north: the band 12 to 13 has no
// squares, the square at 1 east 10 north painted nothing, every other
// pixel not painted is transparent.
class MergedPictureTest : public ::testing::TestWithParam<Colouring> {
 protected:
  const ValueColours colours_{GetParam().colourOf};
  const CellBox box_ = GetParam().pixels;
  const int width_ = box_.east - box_.west;
  const int height_ = box_.north - box_.south;
  const std::vector<Square> squares_{
      {0, 13, true}, {2, 13, true}, {1, 11, true}, {0, 10, true}, {1, 10, false}};

  std::map<int, std::size_t> SquaresPerBand() const {
    std::map<int, std::size_t> counts;
    for (const Square& square : squares_) ++counts[square.latitude];
    return counts;
  }

  // The picture's pixels, RGBA, from the north: those of the squares that
  // lie in the box.
  std::string ExpectedPixels() const {
    std::vector<Rgba> pixels(static_cast<std::size_t>(width_ * height_), Rgba{0, 0, 0, 0});
    for (const Square& square : squares_) {
      if (!square.paints) continue;
      for (int row = 0; row < kPixels; ++row) {
        for (int column = 0; column < kPixels; ++column) {
          const int y = box_.north - (square.latitude + 1) * kPixels + row;
          const int x = square.longitude * kPixels + column - box_.west;
          if (y < 0 || y >= height_ || x < 0 || x >= width_) continue;
          pixels[static_cast<std::size_t>(y * width_ + x)] =
              colours_.ColourOf(ValueAt(square.longitude, square.latitude, row, column));
        }
      }
    }
    std::string bytes;
    for (const Rgba& pixel : pixels) {
      bytes += {static_cast<char>(pixel.red), static_cast<char>(pixel.green),
                static_cast<char>(pixel.blue), static_cast<char>(pixel.alpha)};
    }
    return bytes;
  }

  // The PNG that `paint` makes of the squares, finished.
  template <typename Painting>
  std::string Drawn(const Painting& paint) const {
    CollectedBytes bytes;
    OutputBuffer out(bytes);
    MergedPicture picture(out, box_, SquaresPerBand(), colours_);
    paint(picture, out, bytes);
    EXPECT_TRUE(picture.Finish()) << picture.Failure();
    EXPECT_TRUE(out.Flush());
    return bytes.text;
  }

  // Read apart: the chunks, the zlib stream (which checks its end and its
  // checksum) and each row's filter byte; then with libpng, which undoes
  // the filters.
  void ExpectWholePicture(const std::string& png) const {
    const Chunks chunks = ReadChunks(png);
    ASSERT_FALSE(chunks.types.empty());
    EXPECT_EQ(chunks.types.front(), "IHDR");
    EXPECT_EQ(chunks.types.back(), "IEND");
    const bool indexed = colours_.SlotCount() < 256;
    if (indexed) {
      EXPECT_EQ(chunks.types[1], "PLTE");
      EXPECT_EQ(chunks.types[2], "tRNS");
    }
    ASSERT_EQ(chunks.header.size(), 13u);
    const auto width = static_cast<std::uint32_t>(width_);
    const auto height = static_cast<std::uint32_t>(height_);
    EXPECT_EQ(BigEndianAt(chunks.header, 0), width);
    EXPECT_EQ(BigEndianAt(chunks.header, 4), height);
    EXPECT_EQ(chunks.header.substr(8),
              std::string(indexed ? "\x08\x03" : "\x08\x06", 2) + std::string("\x00\x00\x00", 3));
    const std::size_t rowBytes = 1 + width * (indexed ? 1 : 4);
    std::string rows(rowBytes * height + 1, '\0');
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                         reinterpret_cast<const Bytef*>(chunks.zlib.data()), chunks.zlib.size()),
              Z_OK);
    ASSERT_EQ(size, rowBytes * height);
    // Indexes are not filtered; RGBA rows are, but the first of each band,
    // filtered apart from the band above, refers to no row above it.
    for (std::size_t row = 0; row < height; ++row) {
      const int filter = rows[row * rowBytes];
      const bool firstOfBand = row == 0 || (box_.north - static_cast<int>(row)) % kPixels == 0;
      if (indexed) {
        ASSERT_EQ(filter, 0) << row;
      } else if (firstOfBand) {
        ASSERT_TRUE(filter == 0 || filter == 1) << row << ": filter " << filter;
      } else {
        ASSERT_LE(filter, 4) << row;
      }
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::string pixels(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    EXPECT_TRUE(pixels == ExpectedPixels()) << "libpng reads other pixels";
  }
};

// The south bands finished first wait for the north ones: nothing of them
// is written before, and all of them once the northmost band is done.
TEST_P(MergedPictureTest, BandsFinishedSouthFirstWaitAndComeOutInPlace) {
  ExpectWholePicture(
      Drawn([this](MergedPicture& picture, OutputBuffer& out, const CollectedBytes& bytes) {
        ASSERT_TRUE(out.Flush());
        const std::size_t headerSize = bytes.text.size();
        for (auto square = squares_.rbegin(); square != squares_.rend(); ++square) {
          if (square->latitude == 13) continue;
          if (square->paints) Paint(picture, colours_, square->longitude, square->latitude);
          picture.SquareDone(square->latitude);
        }
        ASSERT_TRUE(out.Flush());
        EXPECT_EQ(bytes.text.size(), headerSize) << "a band went out before the bands north of it";
        Paint(picture, colours_, 2, 13);
        picture.SquareDone(13);
        Paint(picture, colours_, 0, 13);
        picture.SquareDone(13);
      }));
}

// Squares painted on threads of their own, each band compressed by the
// thread that finished it.
TEST_P(MergedPictureTest, SquaresPaintedAtOnceMakeTheSamePicture) {
  ExpectWholePicture(Drawn([this](MergedPicture& picture, OutputBuffer&, const CollectedBytes&) {
    std::vector<std::thread> painters;
    for (const Square& square : squares_) {
      painters.emplace_back([this, &picture, square] {
        if (square.paints) Paint(picture, colours_, square.longitude, square.latitude);
        picture.SquareDone(square.latitude);
      });
    }
    for (std::thread& painter : painters) painter.join();
  }));
}

// A run stopped before every square was done leaves the picture unfinished.
TEST_P(MergedPictureTest, PictureWithSquaresNotDoneIsNotFinished) {
  CollectedBytes bytes;
  OutputBuffer out(bytes);
  MergedPicture picture(out, box_, SquaresPerBand(), colours_);
  Paint(picture, colours_, 0, 13);
  picture.SquareDone(13);
  EXPECT_FALSE(picture.Finish());
  EXPECT_FALSE(picture.Failure().empty());
}

INSTANTIATE_TEST_SUITE_P(Colourings, MergedPictureTest,
                         ::testing::Values(Colouring{"Gradient", Gradient, kWholeSquares},
                                           Colouring{"Classes", Classes, kWholeSquares},
                                           Colouring{"GradientCut", Gradient, kCutBox},
                                           Colouring{"ClassesCut", Classes, kCutBox}),
                         [](const ::testing::TestParamInfo<Colouring>& colouring) {
                           return colouring.param.name;
                         });

}  // namespace
}  // namespace globetile
