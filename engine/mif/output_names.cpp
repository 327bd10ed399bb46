#include "engine/mif/output_names.h"

#include "engine/mif/mif_kind_marks.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

OutputNames PairNamed(std::string base, TileKind kind) {
  base += MifLetterOf(kind);
  return {base + ".mif", base + ".mid"};
}

}  // namespace

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  return PairNamed(std::string(Characters(tileFileName, 1, 7)),
                   KindOfNameEndOrAverage(UpperCaseAscii(LastCharacters(tileFileName, 3))));
}

OutputNames MergedOutputNames(const std::string& name, TileKind kind) {
  return PairNamed(name, kind);
}

}  // namespace globetile
