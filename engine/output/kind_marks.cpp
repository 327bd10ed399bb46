/*
 * Keeps each kind's letter and column name in one table and ends a tile's output stem with that
 * letter.
 */
#include "engine/output/kind_marks.h"

#include <array>
#include <cstddef>

#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

struct KindMarks {
  char letter;
  std::string_view columnName;
};

// In the order of TileKind.
constexpr std::array<KindMarks, 4> kKindMarks = {{
    {'a', "Aver_alt"},
    {'l', "Alt_mini"},
    {'h', "Alt_maxi"},
    {'d', "Discrete"},
}};

// The kind's value is the index, unchecked: a new kind needs its row here.
const KindMarks& MarksOf(TileKind kind) { return kKindMarks[static_cast<std::size_t>(kind)]; }

}  // namespace

char OutputLetterOf(TileKind kind) { return MarksOf(kind).letter; }

std::string_view ColumnNameOf(TileKind kind) { return MarksOf(kind).columnName; }

std::string OutputStem(const std::string& tileFileName) {
  std::string stem(Characters(tileFileName, 1, 7));
  // Upper-cased first, so "max" and "MAX" give the same letter.
  stem += OutputLetterOf(KindOfNameEndOrAverage(UpperCaseAscii(LastCharacters(tileFileName, 3))));
  return stem;
}

}  // namespace globetile
