#include "selection/tile_name_rules.h"

namespace globetile {

bool ParseTileFileName(const std::string& fileName, ConversionSettings& settings) {
  settings.tileFileName = fileName;
  const TileNameFields fields = ReadTileNameFields(fileName);
  if (fields.longitude) settings.tileLongitude = *fields.longitude;
  if (fields.latitude) settings.tileLatitude = *fields.latitude;
  if (!fields.kind) return false;
  settings.dataKind = FactsOf(*fields.kind).nameEnd;
  return true;
}

std::string SquareNameOf(const ConversionSettings& settings) {
  // SquareName writes any whole degrees in its form, E180 and N90 as well.
  return SquareName(
      {static_cast<int>(settings.tileLongitude), static_cast<int>(settings.tileLatitude)});
}

}  // namespace globetile
