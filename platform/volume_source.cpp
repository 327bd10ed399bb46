/*
 * Finds the volume of a path by comparing root paths as text.
 */
#include "platform/volume_source.h"

#include <QDir>

namespace globetile {

namespace {

bool RootHolds(const QString& root, const QString& path) {
  if (!path.startsWith(root)) return false;
  // "/mnt/usb" holds "/mnt/usb/x" but not "/mnt/usbkey".
  return path.size() == root.size() || root.endsWith(QDir::separator()) ||
         path.at(root.size()) == QDir::separator();
}

}  // namespace

QString VolumeSource::DriveOf(const QString& path) const {
  QString drive;
  for (const QString& root : RootPaths()) {
    // "/" holds every absolute path, so the longer root must win: "/mnt/usb/x" belongs to
    // "/mnt/usb". A path under no root gives an empty drive.
    if (RootHolds(root, path) && root.size() > drive.size()) drive = root;
  }
  return drive;
}

}  // namespace globetile
