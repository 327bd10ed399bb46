#pragma once

#include <memory>
#include <string>

#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_cut.h"
#include "engine/seams/square_file_source.h"
#include "engine/streams/grid_byte_stream.h"

namespace globetile {

// Reads a GLOBE 1.0 file as a stream, one degree of latitude at a time, so
// memory does not grow with the file; a ".gz" file is decompressed on the
// way, once.
class Globe10Reader : public SquareFileSource {
 public:
  // Opens `path` and checks its (uncompressed) size against `name`. For a
  // gzip file that is the size its last trailer records; when that is not
  // the grid's, which several members or zero padding after them make so,
  // the file is inflated once to learn its size and soundness. On failure
  // IsOpen is false and Error names the file and, for a wrong size, both
  // sizes.
  Globe10Reader(std::string path, const Globe10FileName& name);
  ~Globe10Reader() override;
  Globe10Reader(const Globe10Reader&) = delete;
  Globe10Reader& operator=(const Globe10Reader&) = delete;

  bool IsOpen() const;
  const std::string& Error() const override { return error_; }
  SquareFileArea Area() const override;
  bool CheckedAtTheEnd() const override { return name_.compressed; }

  // Reads the band whose south edge is `southLatitude` into `band`, passing
  // over the bands north of it that were not asked for. Bands are asked for
  // from north to south, each at most once. False, with Error set, when the
  // file cannot be read there: a corrupt gzip stream, or one that ends early
  // or holds more than the grid.
  bool ReadBand(int southLatitude, Globe10Band& band) override;

  // Reads what lies south of the bands asked for, so that a gzip stream is
  // checked whole: its checksum covers all of it, and damage that still
  // decompresses shows only there. False, with Error set, when the file
  // fails that check or cannot be read.
  bool ReadToEnd() override;

 private:
  std::string path_;
  Globe10FileName name_;
  std::unique_ptr<GridByteStream> stream_;
  int nextSouthLatitude_;  // of the band the stream stands before
  std::string error_;
};

}  // namespace globetile
