#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"
#include "engine/seams/object_layer.h"

namespace globetile {

// A format a run can write, as the tools and the windows find it: a new
// format is one line of the table in output_formats.cpp.
struct OutputFormatEntry {
  std::string_view name;      // what --format takes: "mif"
  std::string_view gdalName;  // GDAL's name of its driver, taken too: "MapInfo File"
  bool merges;                // --merge can write a run's squares into one output
  bool takesShapes;           // it writes polygons (--bands)
  bool takesLines;            // it writes lines (--contours)
  // Each layer goes into files of its own, so that with --bands and
  // --contours a run of each writes them; else every layer of a square goes
  // into its one file, which one run writes with both.
  bool layersApart;
  // Why --merge NAME cannot name the format's merged output ("" when it
  // can); none: every plain name can.
  std::string (*mergeNameProblem)(const std::string& name);
  // The format in the colours of `palette` (none: the five-colour cycle),
  // for the objects of `layers` (none: the cells or nodes; more than one
  // only where not layersApart).
  std::shared_ptr<const OutputFormat> (*make)(std::shared_ptr<const ValueColours> palette,
                                              const std::vector<const ObjectLayer*>& layers);
};

std::span<const OutputFormatEntry> OutputFormatTable();

// The entry of which `name` is one of the names, in any case; null for none.
const OutputFormatEntry* FindOutputFormat(std::string_view name);

// What a run writes unless it asks for another: MapInfo pairs.
const OutputFormatEntry& DefaultOutputFormat();

// The formats' names, for a message: mif ("MapInfo File"), gpkg ("GPKG").
std::string OutputFormatNames();

}  // namespace globetile
