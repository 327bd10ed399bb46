/*
 * Gives paths the one form in which they can be compared as text, and finds the nearest place that
 * still exists by climbing through a path's parents.
 */
#include "platform/directory_path.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "engine/globe10/square_file.h"
#include "platform/path_text.h"

namespace globetile {

QString CleanDirectoryPath(const QString& path) {
  // An empty path counts as relative and so gives the current directory.
  const QString absolute =
      QDir::isRelativePath(path) ? CurrentDirectoryText() + QLatin1Char('/') + path : path;
  return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

namespace {

QString NearestExisting(const QString& path, bool orSquareFile) {
  std::filesystem::path candidate = NativePath(CleanDirectoryPath(path));
  std::error_code error;
  while (!std::filesystem::is_directory(candidate, error) &&
         !(orSquareFile && IsSquareFile(candidate.native()))) {
    // The root is its own parent, so the climb ends here instead of looping for ever.
    if (candidate == candidate.parent_path()) return CleanDirectoryPath(CurrentDirectoryText());
    candidate = candidate.parent_path();
  }
  return PathText(candidate.native());
}

}  // namespace

QString NearestExistingDirectory(const QString& path) { return NearestExisting(path, false); }

QString NearestExistingDirectoryOrSquareFile(const QString& path) {
  return NearestExisting(path, true);
}

}  // namespace globetile
