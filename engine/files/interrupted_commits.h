#pragma once

#include <string>

namespace globetile {

// Settles what runs killed (or lost with the machine) left in `folder`, so
// that each group of files they were committing (a pair and the files
// beside it) is whole again and no file of theirs is left:
// - a group's new .mid under its role name means the group was committed:
//   its new files are renamed onto their final names (the .mid last); the
//   role names beside a free .mif commit the group only once the new .mif
//   took its final name, and go if not; without either, its new files go.
//   The groups are those a dead run's commit record lists, and the pairs
//   of tiles, whose role names tell them by their shape alone;
// - a kept folder of a run that is gone puts its files back, since the data
//   that replaced them was never vouched for; one let go is removed;
// - a temporary file whose writer is gone goes.
// Role names and commit records appear only under the folder's lock, and
// kept folders and temporary files are locked while their run lives, so
// that whatever this finds unlocked is a dead run's. It must run under the
// folder's lock (FolderLock), before this process commits anything there; a
// kill in the middle leaves what the next call finishes.
void SettleInterruptedCommits(const std::string& folder);

// The same, once per process and folder: FolderLock calls it when it first
// takes a folder's lock.
void SettleInterruptedCommitsOnce(const std::string& folder);

}  // namespace globetile
