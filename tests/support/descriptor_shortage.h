#pragma once

#include <sys/resource.h>

#include <vector>

namespace globetile::testing {

// Leaves `left` descriptors free for new files for as long as it lives: the
// limit on open files is lowered, so that there are few to take, and the
// rest are taken.
class DescriptorShortage {
 public:
  explicit DescriptorShortage(int left);
  ~DescriptorShortage();
  DescriptorShortage(const DescriptorShortage&) = delete;
  DescriptorShortage& operator=(const DescriptorShortage&) = delete;

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

}  // namespace globetile::testing
