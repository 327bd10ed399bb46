#pragma once

#include <optional>
#include <string>
#include <system_error>

#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/square_file.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// What a path given as input names, by its name and what stands there: the
// one reading the tools, the windows and the pass share.
enum class InputKind {
  kFolder,
  kSquareInFile,       // g10g.gz/E006N45.AVG: one square of a GLOBE 1.0 file
  kSquareFile,         // a GLOBE 1.0 file's name: A10G ... P10B, optionally .gz
  kUnknownSquareFile,  // named like one, with a letter no GLOBE 1.0 file has
  kTile,               // any other name: a tile's, if the name rules take it
};

struct InputPath {
  InputKind kind = InputKind::kTile;
  std::string path;
  bool regular = false;          // a regular file, or a link to one
  std::error_code error;         // why what stands there could not be looked at
  SquareInFile square;           // kSquareInFile
  Globe10FileName squareFile;    // kSquareFile
  std::optional<TileName> tile;  // kTile: the name rules' reading, none where they refuse it
};

// Reads `path` and looks at what stands there (a link followed).
InputPath ReadInputPath(const std::string& path);

// The reading of a file whose name and type are already known (an entry of
// a folder's listing): no further look at the file.
InputPath ReadInputFile(const std::string& path, bool regular, std::error_code error);

}  // namespace globetile
