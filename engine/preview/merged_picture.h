#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/files/output_buffer.h"
#include "engine/preview/pixel_rows.h"
#include "engine/tile/grid_window.h"

namespace globetile {

// One picture of many squares over a box of whole pixels, for a merged pair: a
// PNG of 8-bit RGBA pixels, or of indices into a palette where the colours
// of the objects, with transparent, are at most 256 (the five-colour cycle,
// a palette of classes), a quarter of the bytes to hold and compress. Each
// square paints itself into the band of its latitude (one degree of rows);
// once all of a band's squares are done, the thread that finished the last
// compresses the band on its own, so that the bands of a large picture are
// compressed on every worker at once. The compressed bands go to the file
// from north to south as soon as those north of them are there; a band
// finished before them waits compressed, so that memory holds the bands
// being painted and the compressed ones waiting, never the picture, in
// whatever order the squares come.
//
// Each band is a deflate stream of its own ended on a byte (a sync flush),
// and the picture's zlib stream is the bands one after the other, an empty
// last block and the checksum of them all: the way pigz compresses in
// parallel.
class MergedPicture {
 public:
  // The box in pixels of kPreviewPixelsPerDegree a degree, east and north
  // excluded; `squaresPerBand` counts the squares to come by the south edge
  // of their band (a degree of rows, cut at the box); `colours` are those
  // the objects may take.
  MergedPicture(OutputBuffer& out, const CellBox& pixels,
                const std::map<int, std::size_t>& squaresPerBand, const ValueColours& colours);

  // The rows of the square whose south-west corner is given, for a painter:
  // the square's pixels outside the box are dropped.
  std::unique_ptr<PixelRows> RowsOf(int longitude, int latitude);

  // The square has painted all it will (nothing, for one that failed or
  // was left out); the band whose squares are all done is compressed, and
  // written out with the finished bands south of it once those north of it
  // are written.
  void SquareDone(int latitude);

  // After every square is done: true when the whole picture was written;
  // else Failure() says why.
  bool Finish();
  const std::string& Failure() const { return failure_; }

 private:
  class BandRows;

  // A band's part of the zlib stream.
  struct Compressed {
    std::vector<unsigned char> bytes;
    std::uint32_t adler = 1;  // of the band's filtered rows
  };

  struct Band {
    std::size_t squaresLeft = 0;
    std::vector<unsigned char> rows;  // filtered rows; none until a square paints
    bool ready = false;
    Compressed compressed;
  };

  // A pixel's colour as one number, its red first; transparent is 0.
  static std::uint32_t Packed(const Rgba& colour) {
    return std::uint32_t{colour.red} << 24 | std::uint32_t{colour.green} << 16 |
           std::uint32_t{colour.blue} << 8 | std::uint32_t{colour.alpha};
  }

  std::vector<unsigned char> IndexedColours(const ValueColours& colours);
  unsigned char IndexOf(std::uint32_t colour) const;
  std::size_t RowsIn(int latitude) const;
  std::vector<unsigned char>& RowsOfBand(Band& band, int latitude);
  Compressed Compress(std::vector<unsigned char>& rows);
  void WriteReadyBands();
  void WriteChunk(const char* type, const unsigned char* bytes, std::size_t size);
  void Fail(const std::string& failure);

  OutputBuffer& out_;
  // Each colour and its index, by colour; none for RGBA pixels.
  std::vector<std::pair<std::uint32_t, unsigned char>> indexOfColour_;
  std::size_t bytesPerPixel_;
  std::size_t rowBytes_;  // the filter's byte and the pixels
  CellBox pixels_;
  int southBand_;  // the south edge of the southmost band
  int nextBand_;   // the south edge of the northmost band not yet written
  std::uint32_t adler_ = 1;
  std::map<int, Band> bands_;                      // those with squares
  std::map<std::size_t, Compressed> transparent_;  // for bands without squares, by rows
  std::vector<std::vector<unsigned char>> spare_;  // rows of bands compressed, to be used again
  static constexpr std::size_t kMostRowBytes = 16 << 20;
  std::size_t heldBands_ = 0;    // with rows, painted or compressed
  std::size_t compressing_ = 0;  // bands
  std::string failure_;
  std::mutex mutex_;
  std::condition_variable compressionEnded_;
};

}  // namespace globetile
