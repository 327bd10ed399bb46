#pragma once

#include <cstdio>
#include <cstdlib>

namespace globetile::fuzz {

// A broken invariant is a finding: abort, so that libFuzzer keeps the input.
inline void Require(bool condition, const char* invariant) {
  if (condition) return;
  std::fprintf(stderr, "Invariant broken: %s\n", invariant);
  std::abort();
}

}  // namespace globetile::fuzz
