#include "platform/system_volumes.h"

#include <QDir>
#include <QStorageInfo>
#include <filesystem>
#include <system_error>

#include "platform/path_text.h"

namespace globetile {

QStringList SystemVolumes::RootPaths() const {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    roots.append(QDir::toNativeSeparators(volume.rootPath()));
  }
  // The root of the file system holds every path, even where no volume
  // listing is available.
  roots.append(QDir::toNativeSeparators(QDir::rootPath()));
  roots.sort();
  roots.removeDuplicates();
  return roots;
}

QString SystemVolumes::ReadFailure(const QString& directory) const {
  std::error_code error;
  std::filesystem::directory_iterator entries(NativePath(directory), error);
  if (!error) return {};
  return directory + QStringLiteral(": ") + QString::fromStdString(error.message());
}

}  // namespace globetile
