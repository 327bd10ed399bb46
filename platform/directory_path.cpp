#include "platform/directory_path.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace globetile {

QString CleanDirectoryPath(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
}

QString NearestExistingDirectory(const QString& path) {
  std::filesystem::path candidate = CleanDirectoryPath(path).toStdString();
  std::error_code error;
  while (!std::filesystem::is_directory(candidate, error)) {
    if (candidate == candidate.parent_path()) return CleanDirectoryPath(QDir::currentPath());
    candidate = candidate.parent_path();
  }
  return QString::fromStdString(candidate.string());
}

}  // namespace globetile
