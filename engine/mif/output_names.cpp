#include "engine/mif/output_names.h"

#include "engine/common/text_case.h"
#include "engine/tile/data_kind.h"

namespace globetile {

namespace {

char KindLetter(std::string_view kind) {
  if (kind == kAverageKind) return 'a';
  if (kind == kMinimumKind) return 'l';
  if (kind == kMaximumKind) return 'h';
  return 'd';
}

}  // namespace

OutputNames DeriveOutputNames(const std::string& tileFileName) {
  std::string base(Characters(tileFileName, 1, 7));
  base += KindLetter(UpperCaseAscii(LastCharacters(tileFileName, 3)));
  return {base + ".mif", base + ".mid"};
}

}  // namespace globetile
