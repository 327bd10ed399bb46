/*
 * Finds a kind by its name end, suffix or word in kTileKinds. The comparison is exact, so suffixes
 * and words are first brought to the table's case, while name ends must arrive in upper case.
 */
#include "engine/tile/tile_kind.h"

#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

// `field` is a pointer to a member of TileKindFacts, which lets one loop search whichever column
// the caller picks.
template <typename Field>
std::optional<TileKind> KindWhere(Field field, std::string_view text) {
  for (const TileKindFacts& facts : kTileKinds) {
    if (facts.*field == text) return facts.kind;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TileKind> KindOfNameEnd(std::string_view nameEnd) {
  return KindWhere(&TileKindFacts::nameEnd, nameEnd);
}

TileKind KindOfNameEndOrAverage(std::string_view nameEnd) {
  return KindOfNameEnd(nameEnd).value_or(TileKind::kAverage);
}

std::optional<TileKind> KindOfSuffix(std::string_view suffix) {
  return KindWhere(&TileKindFacts::suffix, UpperCaseAscii(suffix));
}

std::optional<TileKind> KindOfWord(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return KindWhere(&TileKindFacts::word, lower);
}

}  // namespace globetile
