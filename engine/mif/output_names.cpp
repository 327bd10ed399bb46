#include "engine/mif/output_names.h"

#include "engine/mif/mif_kind_marks.h"
#include "engine/tile/tile_characters.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  std::string base(Characters(tileFileName, 1, 7));
  base += MifLetterOf(KindOfNameEndOrAverage(UpperCaseAscii(LastCharacters(tileFileName, 3))));
  return {base + ".mif", base + ".mid"};
}

}  // namespace globetile
