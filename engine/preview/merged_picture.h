#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/files/output_buffer.h"
#include "engine/preview/pixel_rows.h"
#include "engine/preview/png_row_writer.h"

namespace globetile {

// One picture of many squares over the box they span, for a merged pair:
// each square paints itself into the band of its latitude (one degree of
// rows), and each band goes to the PNG, north to south, once all of its
// squares are done, so that memory holds the bands under way rather than
// the picture. Squares of different bands paint at once; so do squares of
// one band, each into its own columns.
class MergedPicture {
 public:
  // The box in whole degrees, east and north excluded; `squaresPerBand`
  // counts the squares to come by the south edge of their band.
  MergedPicture(OutputBuffer& out, int west, int south, int east, int north,
                std::map<int, std::size_t> squaresPerBand);

  // The rows of the square whose south-west corner is given, for a painter.
  std::unique_ptr<PixelRows> RowsOf(int longitude, int latitude);

  // The square has painted all it will (nothing, for one that failed or
  // was left out); a band whose squares are all done is written out, with
  // the finished bands north of it.
  void SquareDone(int latitude);

  // After every square is done: true when the whole picture was written.
  bool Finish();
  const std::string& Failure() const { return png_.Failure(); }

 private:
  class BandRows;
  std::vector<Rgba>& BandOf(int latitude);
  void WriteFinishedBands();

  std::size_t width_;
  int west_;
  int south_;
  int nextBand_;  // the south edge of the northmost band not yet written
  PngRowWriter png_;
  std::map<int, std::size_t> squaresLeft_;
  std::map<int, std::vector<Rgba>> bands_;  // those under way
  std::vector<std::vector<Rgba>> spare_;    // of bands written, to be used again
  std::mutex mutex_;
};

}  // namespace globetile
