#include "engine/mif/output_names.h"

#include "engine/tile/tile_name.h"

namespace globetile {

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  const std::string stem = OutputStem(tileFileName);
  return {stem + ".mif", stem + ".mid"};
}

}  // namespace globetile
