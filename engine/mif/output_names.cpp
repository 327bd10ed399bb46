#include "engine/mif/output_names.h"

#include "engine/output/kind_marks.h"

namespace globetile {

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  const std::string stem = OutputStem(tileFileName);
  return {stem + ".mif", stem + ".mid"};
}

}  // namespace globetile
