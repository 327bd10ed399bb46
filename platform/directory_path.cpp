#include "platform/directory_path.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace globetile {

QString CleanDirectoryPath(const QString& path) {
  const QString absolute =
      QDir::isRelativePath(path) ? CurrentDirectoryText() + QLatin1Char('/') + path : path;
  return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

QString NearestExistingDirectory(const QString& path) {
  std::filesystem::path candidate = NativePath(CleanDirectoryPath(path));
  std::error_code error;
  while (!std::filesystem::is_directory(candidate, error)) {
    if (candidate == candidate.parent_path()) return CleanDirectoryPath(CurrentDirectoryText());
    candidate = candidate.parent_path();
  }
  return PathText(candidate.native());
}

}  // namespace globetile
