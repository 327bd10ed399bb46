#pragma once

#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/message_box.h"

namespace globetile {

// What a drive list's change does to its directory list: the directory list
// follows the drive. When the drive cannot be read the user is told, and the
// drive list returns to the directory list's drive, which runs this again for
// that drive (a drive the directory list is already on, so nothing moves).
void FollowDriveChange(DriveList& drives, DirectoryList& directories, MessageBox& messages);

}  // namespace globetile
