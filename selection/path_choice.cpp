#include "selection/path_choice.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/files/file_error.h"
#include "engine/globe10/square_file.h"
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
  if (!square) return {filePath, {}, {}};
  if (!LiesIn(square->tile.square, file->Area())) return Failure(SquareOutsideText(*square));
  return {filePath, square->tile.fileName, {}};
}

PathChoice ChoiceOfFile(const fs::path& path) {
  if (IsSquareFile(path.string())) return ChoiceInSquareFile(path.string(), nullptr);
  // The name rules that CONFIRM THIS CHOICE applies, on a record of their own.
  ConversionSettings scratch;
  const std::string name = path.filename().string();
  if (!ParseTileFileName(name, scratch))
    return Failure(path.string() + ": Wrong file name pattern");
  return {path.parent_path().string(), name, {}};
}

}  // namespace

PathChoice ChoiceOfPath(const std::string& path) {
  if (path.empty()) return Failure("An empty argument names no file");
  const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
  if (const std::optional<SquareInFile> square = ReadSquareInFile(absolute.string())) {
    return ChoiceInSquareFile(square->filePath, &*square);
  }
  std::error_code error;
  const fs::file_status status = fs::status(absolute, error);
  if (error) return Failure(FileErrorText("Cannot read", absolute.string(), error.value()));
  if (fs::is_directory(status)) return {absolute.string(), {}, {}};
  if (!fs::is_regular_file(status)) return Failure(absolute.string() + ": Not a regular file");
  return ChoiceOfFile(absolute);
}

std::string RememberChoiceOfPath(const std::string& path, ConversionSettings& settings) {
  PathChoice choice = ChoiceOfPath(path);
  if (!choice.failure.empty()) return choice.failure;
  settings.sourceDirectory = std::move(choice.folder);
  settings.tileFileName = std::move(choice.tileFileName);
  return {};
}

}  // namespace globetile
