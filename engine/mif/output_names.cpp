/*
 * Forms both names of a pair from one stem, so that they differ in their extension alone.
 */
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

OutputNames WithLayerSuffix(OutputNames names, const ObjectLayer* layer) {
  if (!layer) return names;
  for (std::string* name : {&names.mifFileName, &names.midFileName}) {
    // Both extensions take four characters, so the suffix lands before the point; names must be at
    // least that long.
    name->insert(name->size() - 4, layer->nameSuffix);
  }
  return names;
}

}  // namespace globetile
