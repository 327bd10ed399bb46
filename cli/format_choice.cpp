/*
 * Turns a format name typed by the user into a FormatName, and that into the object that writes
 * the format, with one table behind both the lookup and the list of names.
 */
#include "cli/format_choice.h"

#include <array>

#include "engine/gpkg/geopackage_format.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/pass/previewed_format.h"
#include "engine/tile/tile_characters.h"

namespace globetile::cli {

namespace {

struct FormatNames {
  FormatName format;
  std::string_view ours;
  std::string_view gdals;  // GDAL's driver's
};

// A row added here also needs its own case in MakeFormat, which makes a GeoPackage of whatever is
// not kMifPair.
constexpr std::array<FormatNames, 2> kFormats = {{
    {FormatName::kMifPair, "mif", "MapInfo File"},
    {FormatName::kGeoPackage, "gpkg", "GPKG"},
}};

}  // namespace

// Both sides are upper-cased, so "Gpkg" matches, but only whole names count: "MapInfo" gives
// nullopt.
std::optional<FormatName> FormatOfName(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  for (const FormatNames& names : kFormats) {
    if (upper == UpperCaseAscii(names.ours) || upper == UpperCaseAscii(names.gdals)) {
      return names.format;
    }
  }
  return std::nullopt;
}

// Gives: mif ("MapInfo File"), gpkg ("GPKG").
std::string FormatNamesText() {
  std::string text;
  for (const FormatNames& names : kFormats) {
    if (!text.empty()) text += ", ";
    text += std::string(names.ours) + " (\"" + std::string(names.gdals) + "\")";
  }
  return text;
}

bool FormatMerges(FormatName name) { return name == FormatName::kMifPair; }

std::unique_ptr<OutputFormat> MakeFormat(FormatName name,
                                         const std::shared_ptr<const ValueColours>& palette) {
  // A null palette goes through as it is here; only the GeoPackage has the cycle put in its place.
  if (name == FormatName::kMifPair) return std::make_unique<MifPairFormat>(palette);
  // The cycle's colours live as long as the program: shared without an owner.
  std::shared_ptr<const ValueColours> colours =
      palette ? palette
              : std::shared_ptr<const ValueColours>(std::shared_ptr<void>(), &CycleColours());
  return std::make_unique<GeoPackageFormat>(std::move(colours));
}

}  // namespace globetile::cli
