#include "engine/mif/output_names.h"

#include "engine/tile/tile_characters.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

namespace {

// A name that ends in no kind is given the discrete kind's letter.
char KindLetter(std::string_view nameEnd) {
  return FactsOf(KindOfNameEnd(nameEnd).value_or(TileKind::kDiscrete)).outputLetter;
}

}  // namespace

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  std::string base(Characters(tileFileName, 1, 7));
  base += KindLetter(UpperCaseAscii(LastCharacters(tileFileName, 3)));
  return {base + ".mif", base + ".mid"};
}

}  // namespace globetile
