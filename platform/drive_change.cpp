/*
 * Makes a directory list follow its drive list, and puts the drive list back when the new drive
 * cannot be read.
 */
#include "platform/drive_change.h"

namespace globetile {

void FollowDriveChange(DriveList& drives, DirectoryList& directories, MessageBox& messages) {
  if (const std::optional<QString> failure = directories.SetDrive(drives.Drive())) {
    messages.Show(drives.window(), *failure);
    drives.SetDriveFromPath(directories.Path());
  }
}

}  // namespace globetile
