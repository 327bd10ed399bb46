#pragma once

#include <cstdint>
#include <string_view>

#include "engine/seams/square_file_source.h"

namespace globetile {

inline constexpr int kGlobe10Columns = 10800;  // 90 degrees of 30 arc seconds
inline constexpr int kGlobe10RowsPerDegree = kSquareFileCellsPerDegree;

// Where one of the 16 GLOBE 1.0 tiles (A10G ... P10G) lies, as its name says.
struct Globe10FileName {
  char letter = 0;          // 'A' ... 'P', upper case
  bool compressed = false;  // the name ends in ".gz"
  int westLongitude = 0;    // whole degrees
  int southLatitude = 0;
  int rowCount = 0;  // 4800 or 6000

  int EastLongitude() const { return westLongitude + 90; }
  int NorthLatitude() const { return southLatitude + rowCount / kGlobe10RowsPerDegree; }
  // Bytes of the bare grid, uncompressed.
  std::uint64_t ByteSize() const;
};

enum class Globe10NameMatch {
  kNotOfTheFamily,  // some other file, a one-degree tile for instance
  kUnknownLetter,   // a letter, "10", G or B, but not one of A ... P
  kKnown,
};

struct Globe10NameReading {
  Globe10NameMatch match = Globe10NameMatch::kNotOfTheFamily;
  Globe10FileName name;  // filled in when match is kKnown
};

// Whether `byteCount` is the size of one of the GLOBE 1.0 grids, of 4800 or
// 6000 rows.
bool IsGlobe10GridSize(std::uint64_t byteCount);

// Reads a file name without its folder: a letter, "10", G or B, in any case,
// optionally followed by ".gz".
Globe10NameReading ReadGlobe10FileName(std::string_view fileName);

}  // namespace globetile
