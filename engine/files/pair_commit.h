#pragma once

#include <functional>
#include <string>

#include "engine/files/kept_folder.h"
#include "engine/files/pending_output_file.h"

namespace globetile {

// Puts a finished .mif and .mid in place together, under the folder's lock
// (a FolderLock the caller holds), so that a kill at any instant leaves the pair
// whole, old or new, once the next run into the folder has settled what the
// dead one left (see interrupted_commits.h):
//   1. the new .mif takes its role name (".E006N45a~nf"), then
//   2. the new .mid takes its own (".E006N45a~nd"): the pair is committed;
//   3. each is renamed onto its final name, the .mif first.
// Where no .mif stands, the .mid takes the role name that says so
// (".E006N45a~xd"), the .mif takes its free final name at once, which
// commits the pair, and the .mid is renamed onto its own: one folder step
// fewer. A file that replaces another has its write-out started just before
// it does, so that after a machine crash either stands there, never an
// empty file (as ext4 does for a plain rename that replaces a file).
//
// With `kept`, a whole old pair is kept there just before it is replaced,
// in `replaced`, until the caller puts it back or lets it go.
//
// Returns "" or what failed: the path and the system's reason, and, should
// the .mid fail after the new .mif replaced the old one, that too.
std::string CommitPair(PendingOutputFile& mif, PendingOutputFile& mid, KeptFolder* kept,
                       KeptGroup& replaced);

// The instants of a commit, for tests: the hook is called before each step
// with the path the step makes; a non-zero return fails the step with that
// error number, as if the system had.
enum class CommitStep {
  kWriteOutStarted,  // of the file to replace the one at the path
  kMifNamed,         // the .mif takes its role name or, beside no .mif, its final name
  kMidNamed,         // the .mid takes its role name
  kMifInPlace,
  kMidInPlace,
};
using CommitStepHook = std::function<int(CommitStep step, const std::string& path)>;
void SetCommitStepHook(CommitStepHook hook);

}  // namespace globetile
