#include "engine/files/commit_steps.h"

#include <utility>

namespace globetile {

namespace {

CommitStepHook& Hook() {
  static CommitStepHook hook;
  return hook;
}

}  // namespace

void SetCommitStepHook(CommitStepHook hook) { Hook() = std::move(hook); }

int CommitStepFailure(CommitStep step, const std::string& path) {
  return Hook() ? Hook()(step, path) : 0;
}

}  // namespace globetile
