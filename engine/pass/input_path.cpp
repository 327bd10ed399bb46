/*
 * Decides what kind of input a path names, trying the readings in a fixed order. ReadInputPath
 * first reads the path's text for a square inside a file, then asks the file system for a folder;
 * what is left goes with its status to ReadInputFile, which decides by the last part of the name
 * alone.
 */
#include "engine/pass/input_path.h"

#include <filesystem>

namespace globetile {

namespace fs = std::filesystem;

InputPath ReadInputFile(const std::string& path, bool regular, std::error_code error) {
  InputPath input;
  input.path = path;
  // A failed look at the file overrides the caller's flag, so `regular` is true only where `error`
  // is empty.
  input.regular = regular && !error;
  input.error = error;
  const std::string name = fs::path(path).filename().string();
  const Globe10NameReading reading = ReadGlobe10FileName(name);
  switch (reading.match) {
    case Globe10NameMatch::kKnown:
      input.kind = InputKind::kSquareFile;
      input.squareFile = reading.name;
      break;
    case Globe10NameMatch::kUnknownLetter:
      input.kind = InputKind::kUnknownSquareFile;
      break;
    case Globe10NameMatch::kNotOfTheFamily:
      input.kind = InputKind::kTile;
      input.tile = ReadTileName(name);
      break;
  }
  return input;
}

InputPath ReadInputPath(const std::string& path) {
  // Comes before the folder check because the name inside the file, as in g10g.gz/E006N45.AVG, is
  // no entry of the file system.
  if (std::optional<SquareInFile> square = ReadSquareInFile(path)) {
    InputPath input;
    input.kind = InputKind::kSquareInFile;
    input.path = path;
    input.square = std::move(*square);
    return input;
  }
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!error && fs::is_directory(status)) {
    InputPath input;
    input.kind = InputKind::kFolder;
    input.path = path;
    return input;
  }
  return ReadInputFile(path, fs::is_regular_file(status), error);
}

}  // namespace globetile
