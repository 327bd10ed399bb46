/*
 * Splits both texts into lines, compares the header, then walks the object blocks in step with the
 * expected objects. Each coordinate is looked up as text among the reference texts of the grid's
 * lines and becomes a line index, so no number is parsed and no rounding can hide a difference.
 * The lines are views into the caller's strings, which must stay unchanged while the check runs.
 * The header check comes before the object check, which counts on at least seven lines.
 */
#include "output_pair_check.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/pass/settings_record.h"
#include "fuzz_check.h"
#include "reference_text.h"

namespace globetile::fuzz {

namespace {

// Lines without their CR LF; every line must end with one, the last included,
// and no CR or LF may stand elsewhere.
std::vector<std::string_view> CrLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The LF of a pair is stepped over below, so an LF met here has no CR before it.
    Require(text[i] != '\n', "no LF without a CR before it");
    if (text[i] != '\r') continue;
    Require(i + 1 < text.size() && text[i + 1] == '\n', "a CR is followed by an LF");
    lines.push_back(text.substr(lineStart, i - lineStart));
    // Moves `i` onto the LF and starts the next line behind it: in "ab\r\n" the CR is at 2, `i`
    // becomes 3 and `lineStart` 4, the text's size.
    lineStart = ++i + 1;
  }
  // Text after the last CR LF fails here; an empty text passes and gives no lines.
  Require(lineStart == text.size(), "every line ends with CR LF");
  return lines;
}

// The text from line `first` to line `last`, both from CrLfLines, with their
// CR LF.
std::string_view WithLineEnds(std::string_view first, std::string_view last) {
  // Both views must point into the same text, `first` not behind `last`. The 2 is the CR LF that
  // CrLfLines found after each line, so the result stays inside the text.
  return {first.data(), static_cast<std::size_t>(last.data() + last.size() + 2 - first.data())};
}

void CheckHeader(const std::vector<std::string_view>& lines, std::string_view kind) {
  const std::array<std::string_view, 7> header = MifHeaderLines(kind);
  // Must hold before the lines are indexed, and before CheckObjects takes 7 from their count.
  Require(lines.size() >= header.size(), "the .mif file holds the seven header lines");
  for (std::size_t i = 0; i < header.size(); ++i) Require(lines[i] == header[i], "header line");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes one number text (a space or "-", digits, maybe a point and more
// digits without a trailing zero) from the front of `text`.
std::string_view TakeNumberText(std::string_view& text) {
  // " 12" and "-0.5" pass; "12", " 1." and " 1.50" abort.
  Require(!text.empty() && (text[0] == ' ' || text[0] == '-'), "a number starts with its sign");
  std::size_t end = 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  Require(end > 1, "a number has digits before any point");
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionStart = ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // `end` stands behind the last digit, so the first test ensures that `text[end - 1]` is a
    // digit of the fraction and not the point.
    Require(end > fractionStart && text[end - 1] != '0', "a fraction has digits, no trailing 0");
  }
  const std::string_view number = text.substr(0, end);
  text.remove_prefix(end);
  return number;
}

// `keyword` includes its own space, and the sign position belongs to the number. "POINT  10 -5"
// thus leaves " 10 -5", which gives " 10", a separating space and "-5".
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

// The index of each of the grid's lines by its reference text.
using LineIndex = std::map<std::string, int, std::less<>>;

struct GridLineIndex {
  LineIndex longitudes;
  LineIndex latitudes;
};

LineIndex IndexOfTexts(const std::vector<std::string>& texts) {
  LineIndex index;
  // Should two lines have the same text, the later index stays.
  for (std::size_t i = 0; i < texts.size(); ++i) index[texts[i]] = static_cast<int>(i);
  return index;
}

int IndexOf(const LineIndex& lines, std::string_view text) {
  // The map's transparent comparison finds a view without making a string of it.
  const auto found = lines.find(text);
  Require(found != lines.end(), "a coordinate is one of the tile's lines, as the formulas give");
  return found->second;
}

void CheckRectangle(std::string_view line, const GridLineIndex& lines,
                    const ExpectedObject& object) {
  const std::vector<std::string_view> edges = NumbersAfter(line, "RECT ", 4);
  Require(IndexOf(lines.longitudes, edges[0]) == object.firstColumn &&
              IndexOf(lines.latitudes, edges[1]) == object.row &&
              IndexOf(lines.longitudes, edges[2]) == object.endColumn &&
              IndexOf(lines.latitudes, edges[3]) == object.row + 1,
          "a rectangle lies on its cells' edges");
}

void CheckPoint(std::string_view line, const GridLineIndex& lines, const ExpectedObject& object) {
  const std::vector<std::string_view> position = NumbersAfter(line, "POINT ", 2);
  Require(IndexOf(lines.longitudes, position[0]) == object.firstColumn &&
              IndexOf(lines.latitudes, position[1]) == object.row,
          "a point lies at its node");
}

void CheckObjects(const std::vector<std::string_view>& lines, const ConversionSettings& settings,
                  const std::vector<ExpectedObject>& expectedObjects) {
  const bool nodes = settings.dataKind == kDiscreteText;
  const GridLineTexts texts = ReferenceGridLineTexts(settings, TileGridOf(settings));
  const GridLineIndex gridLines{IndexOfTexts(texts.longitudes), IndexOfTexts(texts.latitudes)};
  // A node takes a POINT and a SYMBOL line, a cell a RECT, a PEN and a BRUSH line.
  const std::size_t blockLines = nodes ? 2 : 3;
  const std::size_t objectLines = lines.size() - 7;
  Require(objectLines % blockLines == 0, "the .mif file holds whole object blocks");
  // Keeps every index in the loop below within `lines`.
  Require(objectLines / blockLines == expectedObjects.size(), "one block per expected object");
  for (std::size_t i = 0; i < expectedObjects.size(); ++i) {
    const std::size_t first = 7 + i * blockLines;
    const ExpectedObject& object = expectedObjects[i];
    if (nodes) {
      CheckPoint(lines[first], gridLines, object);
      Require(WithLineEnds(lines[first + 1], lines[first + 1]) == NodeStyleLines(object.value),
              "a point carries its value's colour");
    } else {
      CheckRectangle(lines[first], gridLines, object);
      // The PEN and BRUSH lines are compared as one piece, the CR LF between them included.
      Require(WithLineEnds(lines[first + 1], lines[first + 2]) == CellStyleLines(object.value),
              "a rectangle has the fixed pen and its value's colour");
    }
  }
}

void CheckAttributes(const std::vector<std::string_view>& lines,
                     const std::vector<ExpectedObject>& expectedObjects) {
  // Must come first, since the loop indexes both lists with the same `i`.
  Require(lines.size() == expectedObjects.size(), "one .mid line per object");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Require(WithLineEnds(lines[i], lines[i]) == AttributeLine(expectedObjects[i].value),
            "a .mid line holds the tile's value");
  }
}

}  // namespace

void CheckOutputPair(const std::string& mif, const std::string& mid,
                     const ConversionSettings& settings,
                     const std::vector<ExpectedObject>& expectedObjects) {
  const std::vector<std::string_view> mifLines = CrLfLines(mif);
  CheckHeader(mifLines, settings.dataKind);
  CheckObjects(mifLines, settings, expectedObjects);
  CheckAttributes(CrLfLines(mid), expectedObjects);
}

}  // namespace globetile::fuzz
