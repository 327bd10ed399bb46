#include "engine/pass/run_plan.h"

#include <utility>

#include "engine/pass/previewed_format.h"

namespace globetile {

std::shared_ptr<const OutputFormat> PlannedFormat(const OutputFormatEntry& entry,
                                                  std::shared_ptr<const ValueColours> palette,
                                                  bool preview) {
  std::shared_ptr<const OutputFormat> format = entry.make(palette);
  if (!preview) return format;
  return std::make_shared<const PreviewedFormat>(std::move(format), std::move(palette));
}

}  // namespace globetile
