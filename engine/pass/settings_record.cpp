/*
 * Translates the windows' settings record into what the conversion pass takes: options, a tile
 * with its folder, a plan and a grid. The tile's name is built in one helper, which the
 * conversion, the grid and the file names share, so that they agree on the tile.
 */
#include "engine/pass/settings_record.h"

namespace globetile {

namespace {

TileName TileNameOf(const ConversionSettings& settings) {
  return {{static_cast<int>(settings.tileLongitude), static_cast<int>(settings.tileLatitude)},
          TileKindOf(settings),
          settings.tileFileName};
}

}  // namespace

ConversionOptions OptionsOf(const ConversionSettings& settings) {
  // Only 1 switches a flag on; 0, 2 or -1 all read as off.
  return {.fuseEqualCells = settings.fuseEqualCells == 1,
          .aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1};
}

TileKind TileKindOf(const ConversionSettings& settings) {
  return KindOfNameEndOrAverage(settings.dataKind);
}

TileConversion TileConversionOf(const ConversionSettings& settings) {
  return {TileNameOf(settings), settings.sourceDirectory};
}

RunPlan PlanOf(const ConversionSettings& settings) {
  RunPlan plan;
  plan.options = OptionsOf(settings);
  plan.format = PlannedFormat(DefaultOutputFormat(), nullptr, false);
  plan.destination = settings.destinationDirectory;
  return plan;
}

GridDescription TileGridOf(const ConversionSettings& settings) {
  return GridOf(TileNameOf(settings));
}

std::vector<std::string> OutputFileNamesOf(const ConversionSettings& settings) {
  return PlanOf(settings).Format().FileNames(TileNameOf(settings));
}

}  // namespace globetile
