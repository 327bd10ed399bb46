#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/colour/value_colours.h"
#include "engine/output/output_format.h"

namespace globetile::cli {

// The formats globetile-convert writes (--format).
enum class FormatName { kMifPair, kGeoPackage };

// The format `name` names: ours ("mif", "gpkg") or GDAL's driver's ("MapInfo
// File", "GPKG"), letters in any case; nothing for any other.
std::optional<FormatName> FormatOfName(std::string_view name);

// The names --format takes, for its usage error and --help.
std::string FormatNamesText();

// Whether the format can merge a run's squares (--merge) yet.
bool FormatMerges(FormatName name);

// The format `name` in the colours of `palette` (none: the five-colour
// cycle).
std::unique_ptr<OutputFormat> MakeFormat(FormatName name,
                                         const std::shared_ptr<const ValueColours>& palette);

}  // namespace globetile::cli
