#include "engine/mif/output_names.h"

#include "engine/output/kind_marks.h"

namespace globetile {

namespace {

OutputNames PairOfStem(const std::string& stem) { return {stem + ".mif", stem + ".mid"}; }

}  // namespace

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  return PairOfStem(OutputStem(tileFileName));
}

OutputNames MergedOutputNames(const std::string& name, TileKind kind) {
  return PairOfStem(name + OutputLetterOf(kind));
}

}  // namespace globetile
