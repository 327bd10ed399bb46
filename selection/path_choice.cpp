/*
 * Turns a path into a folder and an entry to select in it, or into a text saying why it chooses
 * nothing. ChoiceOfPath makes the path absolute and has ReadInputPath classify it, then passes
 * squares and files of squares to ChoiceInSquareFile and other regular files to ChoiceOfTile.
 * RememberChoiceOfPath copies only a successful result into the settings.
 */
#include "selection/path_choice.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/files/file_error.h"
#include "engine/globe10/square_file.h"
#include "engine/pass/input_path.h"
#include "selection/tile_name_rules.h"

namespace globetile {

namespace {

namespace fs = std::filesystem;

PathChoice Failure(std::string failure) { return {{}, {}, std::move(failure)}; }

// A file of squares, or with `square` one of its squares. One that cannot be
// used says why, as File selection does.
PathChoice ChoiceInSquareFile(const std::string& filePath, const SquareInFile* square) {
  const std::unique_ptr<SquareFileSource> file = OpenSquareFile(filePath);
  if (!file->Error().empty()) return Failure(file->Error());
  // Without a square the file stands as the folder, with nothing selected in it.
  if (!square) return {filePath, {}, {}};
  if (!LiesIn(square->tile.square, file->Area())) return Failure(SquareOutsideText(*square));
  return {filePath, square->tile.fileName, {}};
}

// The name rules that CONFIRM THIS CHOICE applies, on a record of their own.
PathChoice ChoiceOfTile(const fs::path& path) {
  // ParseTileFileName stores the name and the fields that passed even when it returns false.
  ConversionSettings scratch;
  const std::string name = path.filename().string();
  if (!ParseTileFileName(name, scratch))
    return Failure(path.string() + ": Wrong file name pattern");
  return {path.parent_path().string(), name, {}};
}

}  // namespace

PathChoice ChoiceOfPath(const std::string& path) {
  if (path.empty()) return Failure("An empty argument names no file");
  // Folds "." and ".." away, so "/a/b/../E120N45.AVG" gives the folder "/a".
  const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
  const InputPath input = ReadInputPath(absolute.string());
  switch (input.kind) {
    case InputKind::kSquareInFile:
      return ChoiceInSquareFile(input.square.filePath, &input.square);
    case InputKind::kFolder:
      return {absolute.string(), {}, {}};
    default:
      break;
  }
  // A failed read is reported first, with the system's reason, before the test for a regular file.
  if (input.error)
    return Failure(FileErrorText("Cannot read", absolute.string(), input.error.value()));
  if (!input.regular) return Failure(absolute.string() + ": Not a regular file");
  if (input.kind == InputKind::kSquareFile) return ChoiceInSquareFile(absolute.string(), nullptr);
  return ChoiceOfTile(absolute);
}

std::string RememberChoiceOfPath(const std::string& path, ConversionSettings& settings) {
  PathChoice choice = ChoiceOfPath(path);
  if (!choice.failure.empty()) return choice.failure;
  settings.sourceDirectory = std::move(choice.folder);
  settings.tileFileName = std::move(choice.tileFileName);
  return {};
}

}  // namespace globetile
