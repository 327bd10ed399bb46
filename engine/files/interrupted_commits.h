#pragma once

#include <string>

namespace globetile {

// Settles what runs killed (or lost with the machine) left in `folder`, so
// that each pair they were committing is whole again and no file of theirs
// is left:
// - a pair's new .mid under its role name means the pair was committed: its
//   new files are renamed onto their final names (the .mif first, if still
//   under its role name); the .mid's role name beside a free .mif commits
//   the pair only once the new .mif took its final name, and goes if not;
//   a new .mif under its role name alone goes;
// - a kept folder of a run that is gone puts its files back, since the data
//   that replaced them was never vouched for;
// - a temporary file whose writer is gone goes.
// Role names appear only under the folder's lock, and kept folders and
// temporary files are locked while their run lives, so that whatever this
// finds unlocked is a dead run's. It must run under the folder's lock
// (FolderLock), before this process commits anything there; a kill in the
// middle leaves what the next call finishes.
void SettleInterruptedCommits(const std::string& folder);

// The same, once per process and folder: FolderLock calls it when it first
// takes a folder's lock.
void SettleInterruptedCommitsOnce(const std::string& folder);

}  // namespace globetile
