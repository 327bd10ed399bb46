#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/seams/square_file_source.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// Whether `fileName`, without its folder, names a file of squares: one of the
// GLOBE 1.0 files A10G ... P10G or ...10B, in any case, optionally ".gz".
bool NamesSquareFile(std::string_view fileName);

// Whether `path` is a regular file (or a link to one) that NamesSquareFile
// names.
bool IsSquareFile(const std::string& path);

// Opens the file of squares at `path`, whose name NamesSquareFile accepts,
// and checks its size; its Error says why it cannot be used.
std::unique_ptr<SquareFileSource> OpenSquareFile(const std::string& path);

// One square of a file of squares, named as the tile it becomes.
struct SquareInFile {
  std::string filePath;
  TileName tile;  // a kind of cells, named in the strict form: "E006N45.AVG"
};

// Reads a path that names a square inside a file of squares, the file's path
// followed by the tile's name: "g10g.gz/E006N45.AVG" (the square's name and
// kind in any case). Nothing for any other path, a folder named like a GLOBE
// 1.0 file included.
std::optional<SquareInFile> ReadSquareInFile(const std::string& path);

// Whether `square` lies in `area`.
bool LiesIn(Square square, const SquareFileArea& area);

// Why `square` cannot be had: it lies outside its file.
std::string SquareOutsideText(const SquareInFile& square);

// The tiles of the squares of a file that hold data, each square in the
// three kinds, or why the file cannot be read whole.
struct SquareListing {
  std::string failure;
  std::vector<std::string> tileFileNames;  // from north to south, west to east
};

// Reads the whole file, so that damage anywhere in it shows before any of its
// squares is offered.
SquareListing ListSquaresHoldingData(const std::string& path);

}  // namespace globetile
