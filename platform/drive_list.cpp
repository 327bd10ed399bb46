/*
 * Fills a combo box with the volumes' root paths and selects among them by exact text.
 */
#include "platform/drive_list.h"

#include "platform/directory_path.h"
#include "platform/path_text.h"

namespace globetile {

DriveList::DriveList(const VolumeSource& volumes, QWidget* parent)
    : QComboBox(parent), volumes_(volumes) {
  addItems(volumes_.RootPaths());
  SetDriveFromPath(CurrentDirectoryText());
  // Connected after the opening selection, so construction itself emits no DriveChanged.
  connect(this, &QComboBox::currentIndexChanged, this, &DriveList::DriveChanged);
}

void DriveList::SetDrive(const QString& drive) {
  const int index = findText(drive);
  // A drive that is not listed leaves the selection as it is.
  if (index >= 0) setCurrentIndex(index);
}

void DriveList::SetDriveFromPath(const QString& path) {
  SetDrive(volumes_.DriveOf(CleanDirectoryPath(path)));
}

}  // namespace globetile
