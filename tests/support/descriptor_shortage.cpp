/*
 * Takes descriptors by duplicating standard input until dup fails at the lowered limit, then gives
 * `left` of them back; the destructor closes the rest and restores the limit.
 */
#include "descriptor_shortage.h"

#include <unistd.h>

namespace globetile::testing {

namespace {

constexpr rlim_t kLoweredLimit = 64;

}  // namespace

DescriptorShortage::DescriptorShortage(int left) {
  getrlimit(RLIMIT_NOFILE, &saved_);
  rlimit lowered = saved_;
  lowered.rlim_cur = kLoweredLimit;
  setrlimit(RLIMIT_NOFILE, &lowered);
  for (int descriptor = dup(STDIN_FILENO); descriptor >= 0; descriptor = dup(STDIN_FILENO)) {
    taken_.push_back(descriptor);
  }
  // Stops early if fewer than `left` were taken.
  for (; left > 0 && !taken_.empty(); --left) {
    close(taken_.back());
    taken_.pop_back();
  }
}

DescriptorShortage::~DescriptorShortage() {
  for (const int descriptor : taken_) close(descriptor);
  setrlimit(RLIMIT_NOFILE, &saved_);
}

}  // namespace globetile::testing
