/*
 * Keeps the table of formats a run can write and the lookups over it. Each entry pairs a format's
 * names and abilities with a function that makes it from a palette and layers; finding, listing
 * and the default all read this one table, so a new entry reaches them without further change.
 */
#include "engine/pass/output_formats.h"

#include "engine/gpkg/geopackage_format.h"
#include "engine/gpkg/merged_geopackage.h"
#include "engine/mif/mif_pair_format.h"
#include "engine/pass/previewed_format.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

// A run of pairs draws one layer.
std::shared_ptr<const OutputFormat> MakeMifPair(std::shared_ptr<const ValueColours> palette,
                                                const std::vector<const ObjectLayer*>& layers) {
  // Only the first layer is used; an empty list becomes null, which stands for the cells or nodes.
  return std::make_shared<const MifPairFormat>(std::move(palette),
                                               layers.empty() ? nullptr : layers.front());
}

// A GeoPackage holds each object's colour: without a palette, the cycle's,
// which live as long as the program and are shared without an owner.
std::shared_ptr<const OutputFormat> MakeGeoPackage(std::shared_ptr<const ValueColours> palette,
                                                   const std::vector<const ObjectLayer*>& layers) {
  // The shared_ptr with an empty owner points at the cycle's colours without counting or deleting
  // them.
  std::shared_ptr<const ValueColours> colours =
      palette ? std::move(palette)
              : std::shared_ptr<const ValueColours>(std::shared_ptr<void>(), &CycleColours());
  return std::make_shared<const GeoPackageFormat>(std::move(colours), layers);
}

bool SameName(std::string_view a, std::string_view b) {
  return UpperCaseAscii(a) == UpperCaseAscii(b);
}

}  // namespace

std::span<const OutputFormatEntry> OutputFormatTable() {
  // Static, so that the span and the entry pointers handed out stay valid between calls.
  static const std::vector<OutputFormatEntry> table = {
      {"mif", "MapInfo File", true, true, true, true, nullptr, &MakeMifPair},
      {"gpkg", "GPKG", true, true, true, false, &MergedGeoPackage::NameProblem, &MakeGeoPackage},
  };
  return table;
}

const OutputFormatEntry* FindOutputFormat(std::string_view name) {
  for (const OutputFormatEntry& entry : OutputFormatTable()) {
    if (SameName(entry.name, name) || SameName(entry.gdalName, name)) return &entry;
  }
  return nullptr;
}

// The order of the table sets the default: its first entry.
const OutputFormatEntry& DefaultOutputFormat() { return OutputFormatTable().front(); }

std::string OutputFormatNames() {
  std::string names;
  for (const OutputFormatEntry& entry : OutputFormatTable()) {
    if (!names.empty()) names += ", ";
    names += std::string(entry.name) + " (\"" + std::string(entry.gdalName) + "\")";
  }
  return names;
}

}  // namespace globetile
