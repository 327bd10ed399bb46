#include "output_pair_check.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/mif/cell_colour.h"
#include "engine/mif/number_text.h"
#include "engine/pass/settings_grid.h"
#include "engine/tile/data_kind.h"
#include "fuzz_check.h"

namespace globetile::fuzz {

namespace {

// Lines without their CR LF; every line must end with one, the last included,
// and no CR or LF may stand elsewhere.
std::vector<std::string_view> CrLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Require(text[i] != '\n', "no LF without a CR before it");
    if (text[i] != '\r') continue;
    Require(i + 1 < text.size() && text[i + 1] == '\n', "a CR is followed by an LF");
    lines.push_back(text.substr(lineStart, i - lineStart));
    lineStart = ++i + 1;
  }
  Require(lineStart == text.size(), "every line ends with CR LF");
  return lines;
}

std::string_view ColumnLine(std::string_view kind) {
  if (kind == kAverageKind) return "   Aver_alt  integer";
  if (kind == kMinimumKind) return "   Alt_mini  integer";
  if (kind == kMaximumKind) return "   Alt_maxi  integer";
  return "   Discrete  integer";
}

void CheckHeader(const std::vector<std::string_view>& lines, std::string_view kind) {
  const std::array<std::string_view, 7> header = {
      "version 3", "delimiter \",\" ", "Coordsys earth projection 1,104",
      "columns 1", ColumnLine(kind),   "Data",
      " "};
  Require(lines.size() >= header.size(), "the .mif file holds the seven header lines");
  for (std::size_t i = 0; i < header.size(); ++i) Require(lines[i] == header[i], "header line");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes one number text (a space or "-", digits, maybe a point and more
// digits without a trailing zero) from the front of `text`.
std::string_view TakeNumberText(std::string_view& text) {
  Require(!text.empty() && (text[0] == ' ' || text[0] == '-'), "a number starts with its sign");
  std::size_t end = 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  Require(end > 1, "a number has digits before any point");
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionStart = ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    Require(end > fractionStart && text[end - 1] != '0', "a fraction has digits, no trailing 0");
  }
  const std::string_view number = text.substr(0, end);
  text.remove_prefix(end);
  return number;
}

std::vector<std::string_view> NumbersAfter(std::string_view line, std::string_view keyword,
                                           int count) {
  Require(line.starts_with(keyword), "an object line starts with its keyword");
  line.remove_prefix(keyword.size());
  std::vector<std::string_view> numbers;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      Require(line.starts_with(' '), "numbers are separated by a space");
      line.remove_prefix(1);
    }
    numbers.push_back(TakeNumberText(line));
  }
  Require(line.empty(), "nothing follows the coordinates");
  return numbers;
}

// The index of each line's text, west to east and north to south, from the
// design's formulas written out here apart from the engine's: cell edges
// afresh from their index, node positions summed step by step.
struct LineTexts {
  std::map<std::string, int, std::less<>> longitudes;
  std::map<std::string, int, std::less<>> latitudes;

  static int IndexOf(const std::map<std::string, int, std::less<>>& lines, std::string_view text) {
    const auto found = lines.find(text);
    Require(found != lines.end(), "a coordinate is one of the tile's lines, as the formulas give");
    return found->second;
  }
};

LineTexts CellEdgeTexts(const ConversionSettings& settings, const TileGrid& grid) {
  LineTexts texts;
  texts.longitudes[NumberText(settings.tileLongitude)] = 0;
  for (int c = 1; c <= grid.columnsPerRow; ++c) {
    texts.longitudes[NumberText(settings.tileLongitude +
                                static_cast<double>(c) / grid.columnsPerRow)] = c;
  }
  for (int r = 0; r <= grid.rowCount; ++r) {
    texts.latitudes[NumberText((settings.tileLatitude + 1) - static_cast<double>(r) / 120)] = r;
  }
  return texts;
}

LineTexts NodeTexts(const ConversionSettings& settings, const TileGrid& grid) {
  LineTexts texts;
  double x = settings.tileLongitude;
  for (int c = 0; c < grid.columnsPerRow; ++c, x += 1.0 / (grid.columnsPerRow - 1)) {
    texts.longitudes[NumberText(x)] = c;
  }
  double y = settings.tileLatitude + 1;
  for (int r = 0; r < grid.rowCount; ++r, y -= 1.0 / 120) texts.latitudes[NumberText(y)] = r;
  return texts;
}

void CheckRectangle(std::string_view line, const LineTexts& lines) {
  const std::vector<std::string_view> edges = NumbersAfter(line, "RECT ", 4);
  const int west = LineTexts::IndexOf(lines.longitudes, edges[0]);
  const int north = LineTexts::IndexOf(lines.latitudes, edges[1]);
  const int east = LineTexts::IndexOf(lines.longitudes, edges[2]);
  const int south = LineTexts::IndexOf(lines.latitudes, edges[3]);
  Require(west < east, "a rectangle runs west to east");
  Require(south == north + 1, "a rectangle is one row high, north to south");
}

void CheckPoint(std::string_view line, const LineTexts& lines) {
  const std::vector<std::string_view> position = NumbersAfter(line, "POINT ", 2);
  LineTexts::IndexOf(lines.longitudes, position[0]);
  LineTexts::IndexOf(lines.latitudes, position[1]);
}

std::string BrushLine(std::int16_t value) {
  const std::string colour = NumberText(CellColour(value));
  return "   BRUSH(2," + colour + "," + colour + ")";
}

std::string SymbolLine(std::int16_t value) {
  return "   SYMBOL(49," + NumberText(CellColour(value)) + ",8)";
}

void CheckObjects(const std::vector<std::string_view>& lines, const ConversionSettings& settings,
                  const std::vector<std::int16_t>& expectedValues) {
  const bool nodes = IsNodeKind(settings.dataKind);
  const TileGrid grid = TileGridOf(settings);
  const LineTexts gridLines = nodes ? NodeTexts(settings, grid) : CellEdgeTexts(settings, grid);
  const std::size_t blockLines = nodes ? 2 : 3;
  const std::size_t objectLines = lines.size() - 7;
  Require(objectLines % blockLines == 0, "the .mif file holds whole object blocks");
  Require(objectLines / blockLines == expectedValues.size(), "one block per expected object");
  for (std::size_t object = 0; object < expectedValues.size(); ++object) {
    const std::size_t first = 7 + object * blockLines;
    const std::int16_t value = expectedValues[object];
    if (nodes) {
      CheckPoint(lines[first], gridLines);
      Require(lines[first + 1] == SymbolLine(value), "a point carries its value's colour");
    } else {
      CheckRectangle(lines[first], gridLines);
      Require(lines[first + 1] == "   PEN(0,1,0)", "a rectangle has the fixed pen");
      Require(lines[first + 2] == BrushLine(value), "a rectangle carries its value's colour");
    }
  }
}

void CheckAttributes(const std::vector<std::string_view>& lines,
                     const std::vector<std::int16_t>& expectedValues) {
  Require(lines.size() == expectedValues.size(), "one .mid line per object");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Require(lines[i] == NumberText(expectedValues[i]) + " ", "a .mid line holds the tile's value");
  }
}

}  // namespace

void CheckOutputPair(const std::string& mif, const std::string& mid,
                     const ConversionSettings& settings,
                     const std::vector<std::int16_t>& expectedValues) {
  const std::vector<std::string_view> mifLines = CrLfLines(mif);
  CheckHeader(mifLines, settings.dataKind);
  CheckObjects(mifLines, settings, expectedValues);
  CheckAttributes(CrLfLines(mid), expectedValues);
}

}  // namespace globetile::fuzz
