#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace globetile {

// A colour with its opacity, each channel 0 ... 255.
struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// red * 65536 + green * 256 + blue, as MIF styles name colours.
inline std::int32_t MifColour(Rgba colour) {
  return colour.red << 16 | colour.green << 8 | colour.blue;
}

// One line of a colour table: the colour at an elevation, in metres.
struct ColourEntry {
  double elevation = 0;
  Rgba colour;
};

// A colour table as gdaldem color-relief reads it: between two entries each
// channel goes linearly with the elevation, rounded as gdaldem rounds it; at
// and below the first entry and above the last, the end colours; at an
// entry's elevation its colour. Entries of one elevation are moved apart as
// gdaldem moves them, by a few units in the last place, so that the
// elevation itself takes the colour of one of them or one between, as there;
// at 0 and at the end of the table they stay together, and it takes the
// first of them.
class ColourTable {
 public:
  // `entries` is not empty; they may come in any order.
  ColourTable(std::vector<ColourEntry> entries, std::optional<Rgba> missing);

  Rgba ColourOf(double elevation) const;
  // The colour of missing values: the table's nv entry, or as with gdaldem
  // transparent black.
  Rgba MissingColour() const { return missing_; }
  // By elevation as gdaldem places them; entries of one elevation in the
  // order given.
  const std::vector<ColourEntry>& Entries() const { return entries_; }

 private:
  std::vector<ColourEntry> entries_;
  Rgba missing_;
};

struct ColourTableReading {
  std::optional<ColourTable> table;
  std::string problem;  // names the file, and the line where there is one
};

// Reads the text of a colour table: lines "elevation R G B [A]",
// "elevation NAME [A]" with one of the colour names gdaldem knows, and
// "nv ..." for missing values; fields separated by spaces, tabs, commas or
// colons; "#" starts a comment; lines end in LF, CR LF or CR, and a UTF-8
// byte order mark may lead. `fileName` names the file in problems as it
// stands; the fields they show are escaped, and cut short when long.
ColourTableReading ParseColourTable(std::string_view text, const std::string& fileName);

// ParseColourTable of the file at `path`, named escaped as report lines name
// paths.
ColourTableReading ReadColourTable(const std::string& path);

}  // namespace globetile
