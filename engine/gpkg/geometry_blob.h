#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/seams/object_sink.h"
#include "engine/tile/geo_box.h"

namespace globetile {

// GeoPackage's geometry blobs in WGS 84 (EPSG:4326): the "GP" header with
// the object's envelope, then little-endian WKB, written into a buffer of
// the writer's own so that each object costs no allocation.
class GeometryBlob {
 public:
  static constexpr std::int32_t kWgs84 = 4326;

  // The rectangle of the envelope, its ring from the south-west corner
  // anticlockwise, as GDAL reads a MIF's RECT.
  std::span<const std::uint8_t> Rectangle(const GeoBox& box);
  std::span<const std::uint8_t> Point(double longitude, double latitude);
  // A polygon of the lattice of shapes, its rings as they come (the outer
  // ring anticlockwise, the holes clockwise, as the Simple Features
  // readers of GeoPackage expect) and each closed by its first point again,
  // within `envelope` (EnvelopeOf its outer ring).
  std::span<const std::uint8_t> Polygon(const std::vector<ShapeRing>& rings,
                                        const GeoBox& envelope);

  // A line string of `points` as they come, a closed line ending on its
  // first point, within `envelope` (EnvelopeOf its points).
  std::span<const std::uint8_t> LineString(const std::vector<LinePoint>& points,
                                           const GeoBox& envelope);

  static GeoBox EnvelopeOf(const ShapeRing& ring);
  static GeoBox EnvelopeOf(const std::vector<LinePoint>& points);

 private:
  // The header, an envelope and a polygon of one ring of five points.
  static constexpr std::size_t kRoom = 8 + 32 + 13 + 5 * 16;
  std::array<std::uint8_t, kRoom> bytes_{};
  std::vector<std::uint8_t> shapeBytes_;  // grown to the largest polygon or line yet
};

}  // namespace globetile
