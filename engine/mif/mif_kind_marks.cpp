/*
 * Keeps the file letter and column name of each kind in one table row, found by the kind's numeric
 * value.
 */
#include "engine/mif/mif_kind_marks.h"

#include <array>
#include <cstddef>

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

// The kind must be one of the table's four: its value is the index.
const KindMarks& MarksOf(TileKind kind) { return kKindMarks[static_cast<std::size_t>(kind)]; }

}  // namespace

char MifLetterOf(TileKind kind) { return MarksOf(kind).letter; }

std::string_view MifColumnNameOf(TileKind kind) { return MarksOf(kind).columnName; }

}  // namespace globetile
