#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/output_buffer.h"
#include "engine/shapes/contour_line.h"
#include "engine/shapes/contour_position.h"

namespace globetile {

// How a layer of contour lines is written: the level of each line and, with
// index contours, whether it is one, as its attributes; a pen in the
// level's colour, wider for an index contour.
struct ContourLayer {
  std::vector<double> levels;
  std::vector<bool> index;            // by level; empty: no index contours asked for
  std::vector<std::int32_t> colours;  // by level, as MIF writes colours
};

// MapInfo 3 reads polylines of at most 32,767 nodes; the header of a file
// holding a longer one says 450, which takes the same room, so that a header
// written before the lines can be mended after them.
inline constexpr std::size_t kMostNodesOfVersion300 = 32767;
std::string ContourHeader(const ContourLayer& layer, bool longLines);

// The line of the header that says the version, and where it begins.
std::string_view VersionLine(bool longLines);

// Each contour line as a PLINE in the .mif and its attributes in the .mid.
class ContourMifWriter {
 public:
  ContourMifWriter(OutputBuffer& mif, OutputBuffer& mid, const ContourLayer& layer);

  void WriteLine(const ContourLine& line, const ContourRegion& region);

 private:
  OutputBuffer& mif_;
  OutputBuffer& mid_;
  const ContourLayer& layer_;
  std::vector<std::string> attributes_;  // by level
  std::vector<std::string> pens_;        // by level
  std::string text_;                     // where a line's text is formed
};

// Whether any of `lines` takes the header of version 450.
bool HasLongLines(const std::vector<ContourLine>& lines);

}  // namespace globetile
