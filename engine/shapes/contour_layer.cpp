/*
 * Decides how contour lines look and turns traced lines into objects to write. A line's level is a
 * position in the list of levels, and the same position finds its pen and its index mark, so the
 * three lists of a layer must stay in step. The layer's pens also supply the colours of merged
 * pictures.
 */
#include "engine/shapes/contour_layer.h"

#include <cmath>
#include <cstddef>

namespace globetile {

namespace {

// An index contour's pen, in pixels; every other is one pixel wide.
constexpr int kIndexPenWidth = 2;

std::vector<bool> IndexContours(const std::vector<double>& levels, std::optional<double> interval,
                                int every) {
  std::vector<bool> index(levels.size());
  for (std::size_t at = 0; at < levels.size(); ++at) {
    // A level of an interval is a whole number of intervals, whatever the
    // rounding of its product.
    const long long step =
        interval ? std::llround(levels[at] / *interval) : static_cast<long long>(at);
    // With an interval of 20 and every fifth picked, 300 is step 15 and marked, 320 is step 16 and
    // not. Levels below zero work alike: -100 is step -5, whose remainder is 0 too. `every` must
    // not be 0, which the caller sees to.
    index[at] = step % every == 0;
  }
  return index;
}

}  // namespace

ContourLayer MakeContourLayer(const std::vector<double>& levels, std::optional<double> interval,
                              int indexEvery, const ColourTable* palette) {
  ContourLayer layer{LevelCrossings(levels), {}, {}};
  if (indexEvery > 0) layer.index = IndexContours(levels, interval, indexEvery);
  for (std::size_t at = 0; at < levels.size(); ++at) {
    const std::int32_t colour = palette ? MifColour(palette->ColourOf(levels[at])) : 0;
    const bool index = !layer.index.empty() && layer.index[at];
    layer.pens.push_back({colour, index ? kIndexPenWidth : 1});
  }
  return layer;
}

LineObject ContourObject(const ContourLine& line, const ContourLayer& layer,
                         const ContourRegion& region) {
  const auto level = static_cast<std::size_t>(line.level);
  LineObject object{
      .points = {}, .attributes = {layer.levels.Levels()[level]}, .pen = layer.pens[level]};
  // The attributes follow the order of the layer's columns, so this one is added just when the
  // object layer asked for has its index column.
  if (!layer.index.empty()) object.attributes.push_back(layer.index[level] ? 1 : 0);
  object.points.reserve(line.points.size());
  for (const ContourPoint& point : line.points) {
    const Position position = PositionOf(point, region);
    object.points.push_back({position.longitude, position.latitude});
  }
  return object;
}

const ObjectLayer& ContourObjectLayer(bool withIndex) {
  static const ObjectLayer plain{"-contours", {{"Level", "Float"}}, true, std::nullopt};
  static const ObjectLayer indexed{"-contours",
                                   {{"Level", "Float"}, {"Index", "Integer"}},
                                   true,
                                   WiderLines{"Index", kIndexPenWidth}};
  return withIndex ? indexed : plain;
}

namespace {

Rgba RgbaOf(std::int32_t colour, std::uint8_t alpha) {
  // Each cast keeps the lowest eight bits: 0x1E90FF gives 0x1E, 0x90 and 0xFF.
  return Rgba{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
              static_cast<std::uint8_t>(colour), alpha};
}

// Every value takes one of `colours` in turn, so that each has a slot.
ValueColours CycledColours(const std::vector<Rgba>& colours) {
  return ValueColours([&colours](std::int16_t value) {
    // Without this a layer with no colours would divide by zero below.
    if (colours.empty()) return Rgba{0, 0, 0, 255};
    // The shift makes the lowest value, -32768, position 0, so no position is negative; with three
    // colours the value 0 takes the last, as 32768 leaves a remainder of 2.
    return colours[static_cast<std::size_t>(value + 32768) % colours.size()];
  });
}

std::vector<Rgba> PenRgbas(const ContourLayer& layer) {
  std::vector<Rgba> colours;
  for (const LinePen& pen : layer.pens) colours.push_back(RgbaOf(pen.colour, 255));
  return colours;
}

}  // namespace

ValueColours PenColours(const ContourLayer& layer) { return CycledColours(PenRgbas(layer)); }

ValueColours PenAndFillColours(const ContourLayer& layer, const std::vector<ShapeFill>& fills) {
  std::vector<Rgba> colours = PenRgbas(layer);
  // Fills keep their own opacity, while pens, which have none, count as opaque.
  for (const ShapeFill& fill : fills) colours.push_back(RgbaOf(fill.colour, fill.alpha));
  return CycledColours(colours);
}

}  // namespace globetile
