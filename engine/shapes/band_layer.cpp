/*
 * Picks one fill for each band, in band order, so that a band's number finds its fill. A palette's
 * colour is taken at the band's middle with its own opacity; without a palette the fills are
 * opaque.
 */
#include "engine/shapes/band_layer.h"

#include "engine/mif/cell_colour.h"

namespace globetile {

namespace {

constexpr int kCycleLength = kColourCount / 2;

ShapeFill FillOf(Rgba colour) { return {MifColour(colour), colour.alpha}; }

// A band rises above the sea once it holds a value above 0 m, as a cell
// does.
std::vector<ShapeFill> CycleFills(const ElevationBands& bands) {
  int firstLand = 0;
  while (firstLand < bands.Count() && bands.Upper(firstLand) <= 1) ++firstLand;
  std::vector<ShapeFill> fills;
  for (int band = 0; band < bands.Count(); ++band) {
    // With five colours a half and firstLand 2, bands 2 and 3 take indices 5 and 6, while bands 1
    // and 0 take 0 and 1: both halves count away from the shore.
    const int index = band >= firstLand ? kCycleLength + (band - firstLand) % kCycleLength
                                        : (firstLand - 1 - band) % kCycleLength;
    fills.push_back({ColourOfIndex(index), 255});
  }
  return fills;
}

}  // namespace

BandLayer MakeBandLayer(const std::vector<double>& breaks, const ColourTable* palette) {
  BandLayer layer{ElevationBands(breaks), {}};
  if (!palette) {
    layer.fills = CycleFills(layer.bands);
    return layer;
  }
  for (int band = 0; band < layer.bands.Count(); ++band) {
    layer.fills.push_back(
        FillOf(palette->ColourOf((layer.bands.Lower(band) + layer.bands.Upper(band)) / 2)));
  }
  return layer;
}

const ObjectLayer& BandObjectLayer() {
  static const ObjectLayer layer{
      "-bands", {{"Lower", "Float"}, {"Upper", "Float"}}, false, std::nullopt};
  return layer;
}

}  // namespace globetile
