#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/file_pointer.h"
#include "engine/seams/grid_value_source.h"

namespace globetile {

// Reads a tile's 16-bit little-endian values in file order. It never reads
// more than `grid`'s bytes, whatever the file's size; a value whose bytes lie
// beyond the end of a short file reads as the missing value.
class TileReader : public GridValueSource {
 public:
  TileReader(const std::string& path, const GridDescription& grid);

  const GridDescription& Grid() const override { return grid_; }

  // False when the file could not be opened; Failure() then says why.
  bool IsOpen() const { return file_ != nullptr; }

  void ReadValues(std::span<std::int16_t> values) override;
  std::string Failure() const override { return error_; }

  // Values whose two bytes the file held, counted so far.
  std::int64_t ValuesHeld() const { return valuesHeld_; }

  // True when the file is longer than the grid's bytes; known only once
  // every value was read, and found from the file's size when it was
  // opened, not by reading past them.
  bool IsLongerThanExpected() const;

 private:
  void FillBuffer();

  GridDescription grid_;
  std::string path_;
  FilePointer file_;
  std::uintmax_t fileSize_ = 0;
  std::int64_t byteSize_;
  std::int64_t bytesLeftInFile_;  // of the grid's bytes we may still read
  std::vector<unsigned char> buffer_;
  std::size_t bufferFill_ = 0;
  std::size_t bufferPosition_ = 0;
  bool endReached_ = false;
  std::int64_t valuesHeld_ = 0;
  std::string error_;
};

}  // namespace globetile
