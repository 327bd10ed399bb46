#include "engine/pass/run_plan.h"

#include <utility>

#include "engine/pass/previewed_format.h"
#include "engine/shapes/band_layer.h"
#include "engine/shapes/contour_layer.h"

namespace globetile {

std::vector<const ObjectLayer*> RunPlan::Layers() const {
  std::vector<const ObjectLayer*> layers;
  if (options.bands) layers.push_back(&BandObjectLayer());
  if (options.contours) layers.push_back(&ContourObjectLayer(!options.contours->index.empty()));
  return layers;
}

namespace {

// Lines are painted in their pens' colours, and with bands under them the
// polygons in their fills', which a merged picture's palette must hold.
std::shared_ptr<const ValueColours> PictureColours(const RunPlan& plan) {
  const ConversionOptions& options = plan.options;
  if (!options.contours) return plan.palette;
  if (!options.bands) return std::make_shared<const ValueColours>(PenColours(*options.contours));
  return std::make_shared<const ValueColours>(
      PenAndFillColours(*options.contours, options.bands->fills));
}

}  // namespace

std::shared_ptr<const OutputFormat> PlannedFormat(const OutputFormatEntry& entry,
                                                  const RunPlan& plan) {
  std::shared_ptr<const OutputFormat> format = entry.make(plan.palette, plan.Layers());
  if (!plan.preview) return format;
  return std::make_shared<const PreviewedFormat>(std::move(format), PictureColours(plan));
}

}  // namespace globetile
