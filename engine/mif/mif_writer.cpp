#include "engine/mif/mif_writer.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/mif/cell_colour.h"
#include "engine/mif/number_text.h"
#include "engine/tile/data_kind.h"

namespace globetile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What one object may take in the buffer, the whole slot of every piece
// included: "RECT ", four coordinates with their separators and the style
// lines; "POINT ", two coordinates and the symbol line; a number and its
// line's end.
constexpr std::size_t kCellRoom = 5 + 4 * (64 + 2) + 64;
constexpr std::size_t kNodeRoom = 6 + 2 * (64 + 2) + 32;
constexpr std::size_t kAttributeRoom = 16;

std::string_view ColumnLine(std::string_view dataKind) {
  if (dataKind == kAverageKind) return "   Aver_alt  integer";
  if (dataKind == kMinimumKind) return "   Alt_mini  integer";
  if (dataKind == kMaximumKind) return "   Alt_maxi  integer";
  return "   Discrete  integer";
}

// A literal's characters without its terminating zero.
template <std::size_t Size>
char* CopyLiteral(char* out, const char (&text)[Size]) {
  std::memcpy(out, text, Size - 1);
  return out + Size - 1;
}

std::size_t Index(int index) { return static_cast<std::size_t>(index); }

}  // namespace

MifMidWriter::MifMidWriter(OutputBuffer& mif, OutputBuffer& mid) : mif_(mif), mid_(mid) {
  for (int index = 0; index < kColourCount; ++index) {
    const std::string colour = NumberText(ColourOfIndex(index));
    cellStyles_.Add("   PEN(0,1,0)\r\n   BRUSH(2," + colour + ',' + colour + ")\r\n");
    nodeStyles_.Add("   SYMBOL(49," + colour + ",8)\r\n");
  }
}

void MifMidWriter::WriteMifHeader(std::string_view dataKind) {
  for (std::string_view line :
       {std::string_view("version 3"), std::string_view("delimiter \",\" "),
        std::string_view("Coordsys earth projection 1,104"), std::string_view("columns 1"),
        ColumnLine(dataKind), std::string_view("Data"), std::string_view(" ")}) {
    mif_.Append(line);
    mif_.Append(kLineEnd);
  }
}

void MifMidWriter::UseLines(const GridLines& lines) {
  lines_ = lines;
  longitudes_.Reset(lines.longitudes.size());
  latitudes_.Reset(lines.latitudes.size());
}

// Formed on first use, out of line, so that the copy stays small enough to
// be inlined into every object without saving registers around it.
[[gnu::noinline]] void MifMidWriter::FormCoordinate(TextSlots<64>& texts, double coordinate,
                                                    std::size_t slot) {
  scratch_.clear();
  AppendNumberText(scratch_, coordinate);
  texts.Set(slot, scratch_);
}

[[gnu::always_inline]] inline char* MifMidWriter::CopyCoordinate(
    char* out, TextSlots<64>& texts, const std::vector<double>& coordinates, int index) {
  const std::size_t slot = Index(index);
  if (!texts.Holds(slot)) FormCoordinate(texts, coordinates[slot], slot);
  return texts.CopyTo(out, slot);
}

[[gnu::always_inline]] inline char* MifMidWriter::CopyLongitude(char* out, int index) {
  return CopyCoordinate(out, longitudes_, lines_.longitudes, index);
}

[[gnu::always_inline]] inline char* MifMidWriter::CopyLatitude(char* out, int index) {
  return CopyCoordinate(out, latitudes_, lines_.latitudes, index);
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
  out = cellStyles_.CopyTo(out, Index(ColourIndex(value)));
  mif_.Advance(out);
  WriteAttribute(value);
}

void MifMidWriter::WriteNodeObject(int column, int row, std::int16_t value) {
  char* out = mif_.Reserve(kNodeRoom);
  out = CopyLiteral(out, "POINT ");
  out = CopyLongitude(out, column);
  *out++ = ' ';
  out = CopyLatitude(out, row);
  out = CopyLiteral(out, "\r\n");
  out = nodeStyles_.CopyTo(out, Index(ColourIndex(value)));
  mif_.Advance(out);
  WriteAttribute(value);
}

// The line is built backwards from its end in a buffer of its own, then
// copied whole: NumberText's digits without the length checks and the
// 64-bit arithmetic of a general conversion.
void MifMidWriter::WriteAttribute(std::int16_t value) {
  std::array<char, 2 * kAttributeRoom> line{};
  char* const end = line.data() + kAttributeRoom;
  char* start = end - 3;
  std::memcpy(start, " \r\n", 3);
  const int wide = value;
  auto magnitude = static_cast<unsigned>(wide < 0 ? -wide : wide);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--start = wide < 0 ? '-' : ' ';
  char* out = mid_.Reserve(kAttributeRoom);
  std::memcpy(out, start, kAttributeRoom);
  mid_.Advance(out + (end - start));
}

}  // namespace globetile
