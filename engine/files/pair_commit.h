#pragma once

#include <string>
#include <vector>

#include "engine/files/commit_steps.h"
#include "engine/files/kept_folder.h"
#include "engine/files/pending_output_file.h"

namespace globetile {

// Puts a finished .mif and .mid in place together, with the files `beside`
// them (a picture and its world file) as one group, under the folder's lock
// (a FolderLock the caller holds), so that a kill at any instant leaves the
// group whole, old or new, once the next run into the folder has settled
// what the dead one left (see interrupted_commits.h):
//   1. the new .mif takes its role name (".E006N45a~nf"), then each file
//      beside it (".E006N45a~ng"), then
//   2. the new .mid takes its own (".E006N45a~nd"): the group is committed;
//   3. each is renamed onto its final name, the .mid last.
// Where no .mif stands, the .mid and the files beside take the role names
// that say so (".E006N45a~xd"), the .mif takes its free final name at once,
// which commits the group, and the others are renamed onto their own: one
// folder step fewer. A file that replaces another has its write-out started
// just before it does, so that after a machine crash either stands there,
// never an empty file (as ext4 does for a plain rename that replaces a
// file). A group whose names a run settles only from its commit record (any
// group with files beside, any pair not named like a tile's) is recorded
// there first (RecordCommit in folder_lock.h).
//
// With `kept`, a whole old pair is kept there just before it is replaced,
// with whatever stood at the names beside it, in `replaced`, until the
// caller puts the group back or lets it go.
//
// Returns "" or what failed: the path and the system's reason, and, should
// a file fail after others replaced the old ones, which.
std::string CommitPair(PendingOutputFile& mif, PendingOutputFile& mid,
                       const std::vector<PendingOutputFile*>& beside, KeptFolder* kept,
                       KeptGroup& replaced);

// The same for a format of one main file (a GeoPackage) and the files
// beside it, the main file in the roles of both the .mif and the .mid: the
// files beside take their role names, then the main file its own, which
// commits the group, and it takes its final name last; where its name was
// free, taking it commits the group. Always recorded, and kept whole when
// the main file stood.
std::string CommitGroup(PendingOutputFile& main, const std::vector<PendingOutputFile*>& beside,
                        KeptFolder* kept, KeptGroup& replaced);

}  // namespace globetile
