#include "engine/pass/run_plan.h"

#include <utility>

#include "engine/pass/previewed_format.h"
#include "engine/shapes/band_layer.h"
#include "engine/shapes/contour_layer.h"

namespace globetile {

const ObjectLayer* RunPlan::Layer() const {
  if (options.bands) return &BandObjectLayer();
  if (options.contours) return &ContourObjectLayer(!options.contours->index.empty());
  return nullptr;
}

std::shared_ptr<const OutputFormat> PlannedFormat(const OutputFormatEntry& entry,
                                                  const RunPlan& plan) {
  std::shared_ptr<const OutputFormat> format = entry.make(plan.palette, plan.Layer());
  if (!plan.preview) return format;
  // Lines are painted in their pens' colours, which a merged picture's
  // palette must hold.
  std::shared_ptr<const ValueColours> pictureColours =
      plan.options.contours
          ? std::make_shared<const ValueColours>(PenColours(*plan.options.contours))
          : plan.palette;
  return std::make_shared<const PreviewedFormat>(std::move(format), std::move(pictureColours));
}

}  // namespace globetile
