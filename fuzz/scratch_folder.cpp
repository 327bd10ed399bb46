/*
 * Hands out one folder object, built at the first call and shared by later ones.
 */
#include "scratch_folder.h"

#include "testkit/scratch_folder.h"

namespace globetile::fuzz {

const std::filesystem::path& ScratchFolder() {
  static const testkit::ScratchFolder folder;
  return folder.Path();
}

}  // namespace globetile::fuzz
