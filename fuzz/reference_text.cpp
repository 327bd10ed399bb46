#include "reference_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/mif/cell_colour.h"
#include "engine/pass/settings_record.h"
#include "engine/tile/tile_kind.h"

namespace globetile::fuzz {

namespace {

constexpr int kSignificantDigits = 15;

// printf into a string; every text here is short.
template <typename... Arguments>
std::string Printed(const char* format, Arguments... arguments) {
  char text[512];
  const int length = std::snprintf(text, sizeof text, format, arguments...);
  return std::string(text, static_cast<std::size_t>(std::clamp(length, 0, 511)));
}

// The exponent of `magnitude` once rounded to 15 significant digits, which
// may carry it up a power of ten.
int RoundedExponent(double magnitude) {
  const std::string scientific = Printed("%.*e", kSignificantDigits - 1, magnitude);
  return std::atoi(std::strchr(scientific.c_str(), 'e') + 1);
}

std::string FractionText(double magnitude) {
  const int decimals = std::max(0, kSignificantDigits - 1 - RoundedExponent(magnitude));
  std::string text = Printed("%.*f", decimals, magnitude);
  if (text.find('.') == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string IntegerText(int number) {
  return Printed("%c%d", number < 0 ? '-' : ' ', std::abs(number));
}

// The lines of one direction, named by what decides them: cells or nodes,
// the tile's edge in that direction and how many lines there are.
using LineKey = std::tuple<bool, double, int>;

// Edge i lies i / `divisor` from the tile's `edge`, on the side `sign` says.
LineTexts CellEdgeTexts(const LineKey& key, double divisor, double sign) {
  const auto& [nodes, edge, count] = key;
  LineTexts texts;
  for (int i = 0; i < count; ++i) {
    texts.push_back(ReferenceNumberText(edge + sign * (static_cast<double>(i) / divisor)));
  }
  return texts;
}

LineTexts NodeTexts(const LineKey& key, double step) {
  const auto& [nodes, edge, count] = key;
  LineTexts texts;
  double position = edge;
  for (int i = 0; i < count; ++i, position += step) texts.push_back(ReferenceNumberText(position));
  return texts;
}

// A tile's lines are formed once for the whole run: printf took longer than
// converting the tile.
template <typename Form>
const LineTexts& Remembered(std::map<LineKey, LineTexts>& texts, const LineKey& key, Form form) {
  auto found = texts.find(key);
  if (found == texts.end()) found = texts.emplace(key, form(key)).first;
  return found->second;
}

// One text per colour, or per value, formed once for the whole run.
template <typename Form>
std::vector<std::string> TableOf(int count, Form form) {
  std::vector<std::string> table;
  for (int i = 0; i < count; ++i) table.push_back(form(i));
  return table;
}

std::size_t ColourSlot(std::int16_t value) { return static_cast<std::size_t>(ColourIndex(value)); }

}  // namespace

std::string ReferenceNumberText(double number) {
  const char sign = number < 0 ? '-' : ' ';
  const double magnitude = std::fabs(number);
  if (std::trunc(magnitude) == magnitude) return sign + Printed("%.0f", magnitude);
  return sign + FractionText(magnitude);
}

GridLineTexts ReferenceGridLineTexts(const ConversionSettings& settings,
                                     const GridDescription& grid) {
  static std::map<LineKey, LineTexts> longitudes;
  static std::map<LineKey, LineTexts> latitudes;
  const int columns = grid.columns;
  const double north = settings.tileLatitude + 1;
  if (settings.dataKind == kDiscreteText) {
    return {Remembered(longitudes, {true, settings.tileLongitude, columns},
                       [&](const LineKey& key) { return NodeTexts(key, 1.0 / (columns - 1)); }),
            Remembered(latitudes, {true, north, grid.rows},
                       [](const LineKey& key) { return NodeTexts(key, -1.0 / 120); })};
  }
  // Edge i of a cell grid is worked out afresh from i: the west edge plus
  // i / columns, the north edge less i / 120.
  return {Remembered(longitudes, {false, settings.tileLongitude, columns + 1},
                     [&](const LineKey& key) { return CellEdgeTexts(key, columns, 1); }),
          Remembered(latitudes, {false, north, grid.rows + 1},
                     [](const LineKey& key) { return CellEdgeTexts(key, 120, -1); })};
}

std::array<std::string_view, 7> MifHeaderLines(std::string_view kind) {
  std::string_view columnLine = "   Discrete  integer";
  if (kind == "AVG") columnLine = "   Aver_alt  integer";
  if (kind == "MIN") columnLine = "   Alt_mini  integer";
  if (kind == "MAX") columnLine = "   Alt_maxi  integer";
  return {"version 3", "delimiter \",\" ", "Coordsys earth projection 1,104",
          "columns 1", columnLine,         "Data",
          " "};
}

const std::string& CellStyleLines(std::int16_t value) {
  static const auto lines = TableOf(kColourCount, [](int index) {
    const std::string colour = IntegerText(ColourOfIndex(index));
    return "   PEN(0,1,0)\r\n   BRUSH(2," + colour + "," + colour + ")\r\n";
  });
  return lines[ColourSlot(value)];
}

const std::string& NodeStyleLines(std::int16_t value) {
  static const auto lines = TableOf(kColourCount, [](int index) {
    return "   SYMBOL(49," + IntegerText(ColourOfIndex(index)) + ",8)\r\n";
  });
  return lines[ColourSlot(value)];
}

const std::string& AttributeLine(std::int16_t value) {
  static const auto lines = TableOf(
      65536, [](int bits) { return IntegerText(static_cast<std::int16_t>(bits)) + " \r\n"; });
  return lines[static_cast<std::uint16_t>(value)];
}

void FormEveryReferenceText() {
  for (std::string_view kind : {std::string_view("AVG"), kDiscreteText}) {
    ConversionSettings settings;
    settings.dataKind = kind;
    for (int latitude = -90; latitude <= 90; ++latitude) {
      for (int longitude = -180; longitude <= 180; ++longitude) {
        settings.tileLatitude = latitude;
        settings.tileLongitude = longitude;
        ReferenceGridLineTexts(settings, TileGridOf(settings));
      }
    }
  }
  CellStyleLines(0);
  NodeStyleLines(0);
  AttributeLine(0);
}

}  // namespace globetile::fuzz
