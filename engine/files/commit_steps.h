#pragma once

#include <functional>
#include <string>

namespace globetile {

// The instants of a commit, and of letting kept files go, for tests: the
// hook is called before each step with the path the step makes; a non-zero
// return fails the step with that error number, as if the system had.
enum class CommitStep {
  kWriteOutStarted,  // of the file to replace the one at the path
  kMifNamed,         // the .mif takes its role name or, beside no .mif, its final name
  kMidNamed,         // the .mid takes its role name
  kMifInPlace,
  kMidInPlace,
  kBesideNamed,  // a file beside the pair takes its role name
  kBesideInPlace,
  kKeptLetGo,      // the kept folder takes the name of one let go
  kKeptFilesGone,  // the files of a kept folder let go are removed
};
using CommitStepHook = std::function<int(CommitStep step, const std::string& path)>;
void SetCommitStepHook(CommitStepHook hook);

// What the hook says of the step: 0 where there is none.
int CommitStepFailure(CommitStep step, const std::string& path);

}  // namespace globetile
