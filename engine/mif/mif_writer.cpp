#include "engine/mif/mif_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/text_output.h"
#include "engine/mif/cell_colour.h"
#include "engine/mif/lattice_texts.h"
#include "engine/mif/number_text.h"
#include "engine/output/kind_marks.h"

namespace globetile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What one object may take in the buffer, the whole slot of every piece
// included: "RECT ", four coordinates with their separators and the style
// lines; "POINT ", two coordinates and the symbol line; a number and its
// line's end.
constexpr std::size_t kCellRoom = 5 + 4 * (CoordinateTexts::kRoom + 2) + 64;
constexpr std::size_t kNodeRoom = 6 + 2 * (CoordinateTexts::kRoom + 2) + 32;
constexpr std::size_t kAttributeRoom = 16;
constexpr std::size_t kShapePointRoom = 2 * LatticeTexts::kRoom + 4;
// "Region ", a count and its line's end; a ring's count and its line's end.
constexpr std::size_t kCountRoom = 32;

// A literal's characters without its terminating zero.
template <std::size_t Size>
char* CopyLiteral(char* out, const char (&text)[Size]) {
  std::memcpy(out, text, Size - 1);
  return out + Size - 1;
}

std::size_t Index(int index) { return static_cast<std::size_t>(index); }

// The characters of 00 to 99, the first in the low byte.
constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (int pair = 0; pair < 100; ++pair) {
    pairs[static_cast<std::size_t>(pair)] =
        static_cast<std::uint16_t>(('0' + pair / 10) | ('0' + pair % 10) << 8);
  }
  return pairs;
}();

}  // namespace

namespace {

// MapInfo's pattern 1 fills nothing: a wholly transparent colour shows in
// GIS programs as it does in the preview.
std::string CellStyle(std::int32_t colour, bool hollow = false) {
  const std::string text = NumberText(colour);
  return std::string("   PEN(0,1,0)\r\n   BRUSH(") + (hollow ? "1," : "2,") + text + ',' + text +
         ")\r\n";
}

std::string NodeStyle(std::int32_t colour) {
  return "   SYMBOL(49," + NumberText(colour) + ",8)\r\n";
}

}  // namespace

// The cycle's ten styles are formed at once; a palette's, of which a tile
// names few, when an object first names them.
MifMidWriter::MifMidWriter(OutputBuffer& mif, OutputBuffer& mid, const ValueColours* palette)
    : mif_(mif), mid_(mid), palette_(palette) {
  if (palette_) {
    cellStyles_.Reset(palette_->SlotCount());
    nodeStyles_.Reset(palette_->SlotCount());
    return;
  }
  for (int index = 0; index < kColourCount; ++index) {
    cellStyles_.Add(CellStyle(ColourOfIndex(index)));
    nodeStyles_.Add(NodeStyle(ColourOfIndex(index)));
  }
}

[[gnu::always_inline]] inline std::size_t MifMidWriter::StyleSlot(std::int16_t value) {
  if (!palette_) return Index(ColourIndex(value));
  const std::size_t slot = palette_->SlotOf(value);
  if (!cellStyles_.Holds(slot)) FormStyles(slot);
  return slot;
}

void MifMidWriter::FormStyles(std::size_t slot) {
  const Rgba rgba = palette_->ColourOfSlot(slot);
  const std::int32_t colour = MifColour(rgba);
  cellStyles_.Set(slot, CellStyle(colour, rgba.alpha == 0));
  nodeStyles_.Set(slot, NodeStyle(colour));
}

// A layer's version line is as long as VersionLineFor450.
void MifMidWriter::WriteMifHeader(TileKind kind, const ObjectLayer* layer) {
  if (layer) {
    WriteHeaderLines("Version 300", layer->columns);
  } else {
    WriteHeaderLines("version 3", {{std::string(ColumnNameOf(kind)), "integer"}});
  }
}

void MifMidWriter::WriteHeaderLines(std::string_view versionLine,
                                    const std::vector<LayerColumn>& columns) {
  std::vector<std::string> lines{std::string(versionLine), "delimiter \",\" ",
                                 "Coordsys earth projection 1,104",
                                 "columns " + std::to_string(columns.size())};
  for (const LayerColumn& column : columns)
    lines.push_back("   " + column.name + "  " + column.type);
  lines.insert(lines.end(), {"Data", " "});
  for (const std::string& line : lines) {
    mif_.Append(line);
    mif_.Append(kLineEnd);
  }
}

std::string MifHeader(TileKind kind, const ObjectLayer* layer) {
  TextOutput mif;
  TextOutput mid;
  MifMidWriter(mif.Buffer(), mid.Buffer()).WriteMifHeader(kind, layer);
  return mif.Text();
}

void MifMidWriter::UseLines(const GridLines& lines) {
  lines_ = lines;
  longitudes_.Use(lines_.longitudes);
  latitudes_.Use(lines_.latitudes);
}

[[gnu::always_inline]] inline char* MifMidWriter::CopyLongitude(char* out, int index) {
  return longitudes_.CopyTo(out, Index(index));
}

[[gnu::always_inline]] inline char* MifMidWriter::CopyLatitude(char* out, int index) {
  return latitudes_.CopyTo(out, Index(index));
}

void MifMidWriter::WriteCellObject(int west, int east, int north, std::int16_t value) {
  char* out = mif_.Reserve(kCellRoom);
  out = CopyLiteral(out, "RECT ");
  out = CopyLongitude(out, west);
  *out++ = ' ';
  out = CopyLatitude(out, north);
  *out++ = ' ';
  out = CopyLongitude(out, east);
  *out++ = ' ';
  out = CopyLatitude(out, north + 1);
  out = CopyLiteral(out, "\r\n");
  out = cellStyles_.CopyTo(out, StyleSlot(value));
  mif_.Advance(out);
  WriteAttribute(value);
}

bool MifMidWriter::TakesNode(std::int16_t value) const {
  return !palette_ || palette_->ColourOf(value).alpha != 0;
}

void MifMidWriter::WriteNodeObject(int column, int row, std::int16_t value) {
  char* out = mif_.Reserve(kNodeRoom);
  out = CopyLiteral(out, "POINT ");
  out = CopyLongitude(out, column);
  *out++ = ' ';
  out = CopyLatitude(out, row);
  out = CopyLiteral(out, "\r\n");
  out = nodeStyles_.CopyTo(out, StyleSlot(value));
  mif_.Advance(out);
  WriteAttribute(value);
}

void MifMidWriter::WriteShapePoint(ShapePoint point) {
  char* out = mif_.Reserve(kShapePointRoom);
  out = LatticeTexts::Longitudes().CopyTo(out, point.x);
  *out++ = ' ';
  out = LatticeTexts::Latitudes().CopyTo(out, point.y);
  out = CopyLiteral(out, "\r\n");
  mif_.Advance(out);
}

// `prefix`, `count` and the line's end.
template <std::size_t Size>
void AppendCountLine(OutputBuffer& buffer, const char (&prefix)[Size], std::size_t count) {
  char* out = CopyLiteral(buffer.Reserve(kCountRoom), prefix);
  const auto [end, error] = std::to_chars(out, out + 20, count);
  buffer.Advance(CopyLiteral(end, "\r\n"));
}

// Each ring is written closed, its first point again at its end, as MapInfo
// writes them; its attributes are the .mid's line, separated by commas.
void MifMidWriter::WritePolygonObject(const ShapeObject& polygon) {
  std::size_t pointCount = 0;
  for (const ShapeRing& ring : polygon.rings) pointCount += ring.size() + 1;
  if (pointCount > kMostPointsBefore450) needsVersion450_ = true;
  AppendCountLine(mif_, "Region ", polygon.rings.size());
  for (const ShapeRing& ring : polygon.rings) {
    AppendCountLine(mif_, "  ", ring.size() + 1);
    for (const ShapePoint point : ring) WriteShapePoint(point);
    WriteShapePoint(ring.front());
  }
  const ShapeFill fill = polygon.fill;
  if (!shapeStyle_ || fill != *shapeStyle_) {
    shapeStyle_ = fill;
    shapeStyleText_ = CellStyle(fill.colour, fill.alpha == 0);
  }
  mif_.Append(shapeStyleText_);
  WriteAttributes(polygon.attributes);
}

// A line's points lie between cell centres, so their numbers are formed
// afresh, not taken from a grid's (AppendCoordinateText); pattern 2 is
// MapInfo's solid pen.
void MifMidWriter::WriteLineObject(const LineObject& line) {
  if (line.points.size() > kMostPointsBefore450) needsVersion450_ = true;
  lineScratch_ = "Pline " + std::to_string(line.points.size()) + "\r\n";
  for (const LinePoint& point : line.points) {
    AppendCoordinateText(lineScratch_, point.longitude);
    lineScratch_ += ' ';
    AppendCoordinateText(lineScratch_, point.latitude);
    lineScratch_ += "\r\n";
  }
  lineScratch_ += "    Pen (" + std::to_string(line.pen.width) + ",2," +
                  std::to_string(line.pen.colour) + ")\r\n";
  mif_.Append(lineScratch_);
  WriteAttributes(line.attributes);
}

// The .mid's line: the attributes, separated by commas.
void MifMidWriter::WriteAttributes(const std::vector<double>& attributes) {
  lineScratch_.clear();
  for (const double attribute : attributes) {
    if (!lineScratch_.empty()) lineScratch_ += ',';
    AppendNumberText(lineScratch_, attribute);
  }
  lineScratch_ += "\r\n";
  mid_.Append(lineScratch_);
}

// The line, at most 9 characters, is put together in a 64-bit word from two
// digit pairs and the leading digit, all found at once, then stored whole:
// one digit at a time made a chain of divisions, and a line gathered byte
// by byte elsewhere and copied in one wide load waited for those narrow
// stores to land (a failed store forward).
void MifMidWriter::WriteAttribute(std::int16_t value) {
  const int wide = value;
  const auto magnitude = static_cast<std::uint32_t>(wide < 0 ? -wide : wide);
  const std::uint32_t hundreds = magnitude / 100;
  // Five digits, the first in the lowest byte, leading zeros included.
  const std::uint64_t fiveDigits = ('0' + hundreds / 100) |
                                   std::uint64_t{kDigitPairs[hundreds % 100]} << 8 |
                                   std::uint64_t{kDigitPairs[magnitude % 100]} << 24;
  const int digitCount = 1 + int{magnitude >= 10} + int{magnitude >= 100} + int{magnitude >= 1000} +
                         int{magnitude >= 10000};
  const std::uint64_t line = static_cast<std::uint64_t>(wide < 0 ? '-' : ' ') |
                             (fiveDigits >> (8 * (5 - digitCount))) << 8 |
                             std::uint64_t{' ' | '\r' << 8} << (8 * (digitCount + 1));
  char* const out = mid_.Reserve(kAttributeRoom);
  // Byte by byte in the line's order, which the compiler makes one store.
  for (int byte = 0; byte < 8; ++byte) out[byte] = static_cast<char>(line >> (8 * byte));
  out[digitCount + 3] = '\n';
  mid_.Advance(out + digitCount + 4);
}

}  // namespace globetile
