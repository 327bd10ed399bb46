#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"
#include "engine/pass/conversion_options.h"
#include "engine/pass/output_formats.h"

namespace globetile {

// What a run does with every tile and square it converts, decided once
// where the run begins (the command line, the windows' record) and read by
// everything after it.
struct RunPlan {
  ConversionOptions options;
  // The files each tile or square becomes, in the palette's colours and
  // with a preview beside them where asked (PlannedFormat).
  std::shared_ptr<const OutputFormat> format;
  std::shared_ptr<const ValueColours> palette;  // none: the five-colour cycle
  bool preview = false;                         // a PNG and its world file beside the files
  std::string mergeName;    // every job of a kind into one output of this name; "": none
  std::string destination;  // the folder

  const OutputFormat& Format() const { return *format; }
  // The layers the objects make, where they are shapes, the bands' first;
  // none for the cells.
  std::vector<const ObjectLayer*> Layers() const;
};

// `entry`'s format for the objects of `plan`, in its palette's colours,
// with a preview beside its files where it asks for one.
std::shared_ptr<const OutputFormat> PlannedFormat(const OutputFormatEntry& entry,
                                                  const RunPlan& plan);

}  // namespace globetile
