#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace globetile {

// Cells of 30 arc seconds, as in GLOBE: a band of one degree holds this many
// rows, and a square this many columns.
inline constexpr int kSquareFileCellsPerDegree = 120;

// The whole degrees a file of squares covers.
struct SquareFileArea {
  int westLongitude = 0;
  int southLatitude = 0;
  int eastLongitude = 0;
  int northLatitude = 0;
};

// One degree of latitude of a file of squares: its rows from north to south,
// each from the file's west edge to its east edge.
struct SquareBand {
  int westLongitude = 0;  // of the file
  int southLatitude = 0;  // of this band
  std::vector<std::int16_t> values;
};

// The file-level input seam: a file that holds many one-degree squares (a
// GLOBE 1.0 file), read one band at a time from north to south, so that
// memory does not grow with the file.
class SquareFileSource {
 public:
  virtual ~SquareFileSource() = default;

  virtual SquareFileArea Area() const = 0;

  // Reads the band whose south edge is `southLatitude`, passing over those
  // north of it; bands are asked for from north to south, each at most once.
  // False, with Error set, when the file cannot be read there.
  virtual bool ReadBand(int southLatitude, SquareBand& band) = 0;

  // Reads what lies south of the bands asked for. False, with Error set,
  // when the file is found damaged or cannot be read.
  virtual bool ReadToEnd() = 0;

  // Whether what was read is vouched for only once the whole file has been
  // read: a checksum at its end, as a gzip stream has.
  virtual bool CheckedAtTheEnd() const = 0;

  // Empty while the file was opened and read without fault, otherwise the
  // path and the reason.
  virtual const std::string& Error() const = 0;
};

}  // namespace globetile
