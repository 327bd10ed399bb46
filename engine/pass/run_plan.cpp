#include "engine/pass/run_plan.h"

#include <utility>

#include "engine/pass/previewed_format.h"
#include "engine/shapes/band_layer.h"

namespace globetile {

const ObjectLayer* RunPlan::Layer() const { return options.bands ? &BandObjectLayer() : nullptr; }

std::shared_ptr<const OutputFormat> PlannedFormat(const OutputFormatEntry& entry,
                                                  const RunPlan& plan) {
  std::shared_ptr<const OutputFormat> format = entry.make(plan.palette, plan.Layer());
  if (!plan.preview) return format;
  return std::make_shared<const PreviewedFormat>(std::move(format), plan.palette);
}

}  // namespace globetile
