#pragma once

#include <QString>
#include <QStringList>

namespace globetile {

// The mounted volumes, which stand for drives on this platform, and whether a
// directory can be read. The windows reach the file system's volumes only
// through this, so that a test can offer one that cannot be read.
class VolumeSource {
 public:
  virtual ~VolumeSource() = default;

  // The root paths of the mounted volumes, sorted.
  virtual QStringList RootPaths() const = 0;

  // The system's text for why `directory` cannot be read; empty when it can.
  virtual QString ReadFailure(const QString& directory) const = 0;

  // The volume that holds `path`: the one whose root is its longest prefix.
  QString DriveOf(const QString& path) const;
};

}  // namespace globetile
