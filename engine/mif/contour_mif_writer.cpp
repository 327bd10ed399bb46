/*
 * Turns contour lines into the text of a .mif and its .mid. The attribute row and pen of each
 * level are formed once, by the constructor, so that writing a line formats only its nodes and
 * looks the rest up by level.
 */
#include "engine/mif/contour_mif_writer.h"

#include <algorithm>

#include "engine/mif/number_text.h"

namespace globetile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string_view VersionLine(bool longLines) {
  return longLines ? "Version 450\r\n" : "Version 300\r\n";
}

std::string ContourHeader(const ContourLayer& layer, bool longLines) {
  const bool withIndex = !layer.index.empty();
  std::string header(VersionLine(longLines));
  header += "Delimiter \",\"\r\nCoordsys earth projection 1,104\r\n";
  header += withIndex ? "Columns 2\r\n" : "Columns 1\r\n";
  header += "   Level Float\r\n";
  if (withIndex) header += "   Index Logical\r\n";
  header += "Data\r\n\r\n";
  return header;
}

ContourMifWriter::ContourMifWriter(OutputBuffer& mif, OutputBuffer& mid, const ContourLayer& layer)
    : mif_(mif), mid_(mid), layer_(layer) {
  // Needs a colour for every level and, unless the index flags are empty, a flag for every level
  // too.
  for (std::size_t level = 0; level < layer.levels.size(); ++level) {
    const bool index = !layer.index.empty() && layer.index[level];
    std::string attribute = NumberText(layer.levels[level]);
    if (!layer.index.empty()) attribute += index ? ",T" : ",F";
    attributes_.push_back(attribute + std::string(kLineEnd));
    pens_.push_back(std::string("    Pen (") + (index ? "2" : "1") + ",2," +
                    NumberText(layer.colours[level]) + ")\r\n");
  }
}

void ContourMifWriter::WriteLine(const ContourLine& line, const ContourRegion& region) {
  text_ = "Pline ";
  AppendNumberText(text_, static_cast<std::int64_t>(line.points.size()));
  text_ += kLineEnd;
  for (const ContourPoint& point : line.points) {
    const Position position = PositionOf(point, region);
    AppendNumberText(text_, position.longitude);
    text_ += ' ';
    AppendNumberText(text_, position.latitude);
    text_ += kLineEnd;
  }
  // An index into the layer's levels, not an elevation; it must be within them.
  const auto level = static_cast<std::size_t>(line.level);
  text_ += pens_[level];
  // One object here and one row there for each line: the two files are matched by order alone.
  mif_.Append(text_);
  mid_.Append(attributes_[level]);
}

// A line of 32,767 nodes still fits version 300; one of 32,768 does not.
bool HasLongLines(const std::vector<ContourLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const ContourLine& line) {
    return line.points.size() > kMostNodesOfVersion300;
  });
}

}  // namespace globetile
