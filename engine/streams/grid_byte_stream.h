#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/files/file_pointer.h"

namespace globetile {

// What a file of one grid holds, for its checks and messages.
struct ExpectedGridBytes {
  std::uint64_t bytes = 0;
  std::string_view family;  // "GLOBE 1.0"
  int rowCount = 0;
  // The sizes of the other whole grids of the family: a file of one of them
  // is whole, but not the grid its name says.
  bool (*isOtherWholeSize)(std::uint64_t byteCount) = nullptr;
};

// A grid's bytes in file order, whether the file holds them plain or
// gzip-compressed, read once and in order; memory is one chunk of
// compressed input and the inflater's window, whatever the grid's size.
class GridByteStream {
 public:
  // Opens `path`, gzip data where `compressed` says so, and checks that it
  // holds `grid`'s bytes: for gzip data its last trailer's size, or where
  // that is no proof, the whole stream inflated once. Null, with `error`
  // saying why, where it does not.
  static std::unique_ptr<GridByteStream> Open(const std::string& path, bool compressed,
                                              const ExpectedGridBytes& grid, std::string& error);

  virtual ~GridByteStream() = default;

  // Fills `bytes` with the next bytes of the grid; false, with Error set, when
  // the file cannot give them.
  virtual bool Read(std::span<unsigned char> bytes) = 0;
  // Passes over the next `byteCount` bytes of the grid, the same way.
  virtual bool Skip(std::size_t byteCount) = 0;
  // Once the whole grid was read: false, with Error set, when the file turns
  // out damaged after all.
  virtual bool ConfirmEnd() = 0;

  const std::string& Error() const { return error_; }

 protected:
  GridByteStream(std::string path, FilePointer file, ExpectedGridBytes grid)
      : path_(std::move(path)), file_(std::move(file)), grid_(std::move(grid)) {}

  std::string path_;
  FilePointer file_;
  ExpectedGridBytes grid_;
  std::string error_;
};

}  // namespace globetile
