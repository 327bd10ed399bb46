/*
 * Builds geometry blobs by moving one output pointer forward: each Put function writes at `out`
 * and returns the place after its bytes, so the calls follow the order of the format. Rectangle
 * and Point write into the fixed array, Polygon and LineString into the growing vector. The span
 * they return is a view of that buffer, so it must be used before the next call that writes to the
 * same one.
 */
#include "engine/gpkg/geometry_blob.h"

#include <algorithm>
#include <bit>

namespace globetile {

namespace {

constexpr std::uint32_t kWkbPoint = 1;
constexpr std::uint32_t kWkbLineString = 2;
constexpr std::uint32_t kWkbPolygon = 3;
// Little-endian, an envelope of x and y (GeoPackage's flags byte).
constexpr std::uint8_t kFlags = 0x01 | 1 << 1;
constexpr std::uint8_t kWkbLittleEndian = 1;

// Shifting puts the low byte first whatever the machine's own byte order: 4326, which is 0x10E6,
// goes out in four bytes as E6 10 00 00.
std::uint8_t* PutUnsigned(std::uint8_t* out, std::uint64_t value, int byteCount) {
  for (int byte = 0; byte < byteCount; ++byte)
    *out++ = static_cast<std::uint8_t>(value >> (8 * byte));
  return out;
}

std::uint8_t* PutDouble(std::uint8_t* out, double value) {
  return PutUnsigned(out, std::bit_cast<std::uint64_t>(value), 8);
}

// Takes 40 bytes: 4 for the magic, version and flags, 4 for the system's id and 32 for the
// envelope. The envelope wants both x before both y, which is not the order of GeoBox's fields.
std::uint8_t* PutHeader(std::uint8_t* out, const GeoBox& box) {
  *out++ = 'G';
  *out++ = 'P';
  *out++ = 0;  // version 1
  *out++ = kFlags;
  out = PutUnsigned(out, static_cast<std::uint32_t>(GeometryBlob::kWgs84), 4);
  for (const double edge : {box.west, box.east, box.south, box.north}) out = PutDouble(out, edge);
  return out;
}

std::uint8_t* PutWkbStart(std::uint8_t* out, std::uint32_t type) {
  *out++ = kWkbLittleEndian;
  return PutUnsigned(out, type, 4);
}

std::uint8_t* PutPosition(std::uint8_t* out, double longitude, double latitude) {
  return PutDouble(PutDouble(out, longitude), latitude);
}

// The cast comes before the division, so that a step between whole degrees keeps its fraction.
double Degrees(std::int32_t step) { return static_cast<double>(step) / kShapeStepsPerDegree; }

std::uint8_t* PutShapePoint(std::uint8_t* out, ShapePoint point) {
  return PutPosition(out, Degrees(point.x), Degrees(point.y));
}

}  // namespace

// Fills the array exactly: 40 bytes of header, 5 of WKB start, two counts of 4 and five positions
// of 16 make 133, which is kRoom. Anything added here needs a larger kRoom.
std::span<const std::uint8_t> GeometryBlob::Rectangle(const GeoBox& box) {
  std::uint8_t* out = PutHeader(bytes_.data(), box);
  out = PutWkbStart(out, kWkbPolygon);
  out = PutUnsigned(out, 1, 4);  // one ring
  out = PutUnsigned(out, 5, 4);  // of five points, the first repeated
  out = PutPosition(out, box.west, box.south);
  out = PutPosition(out, box.east, box.south);
  out = PutPosition(out, box.east, box.north);
  out = PutPosition(out, box.west, box.north);
  out = PutPosition(out, box.west, box.south);
  return {bytes_.data(), static_cast<std::size_t>(out - bytes_.data())};
}

// A point is its own envelope, with no width or height. The blob takes 40 + 5 + 16 = 61 bytes of
// the array.
std::span<const std::uint8_t> GeometryBlob::Point(double longitude, double latitude) {
  std::uint8_t* out = PutHeader(
      bytes_.data(), {.west = longitude, .south = latitude, .east = longitude, .north = latitude});
  out = PutWkbStart(out, kWkbPoint);
  out = PutPosition(out, longitude, latitude);
  return {bytes_.data(), static_cast<std::size_t>(out - bytes_.data())};
}

std::span<const std::uint8_t> GeometryBlob::Polygon(const std::vector<ShapeRing>& rings,
                                                    const GeoBox& envelope) {
  // The header and envelope, the polygon's start and count, and each ring's
  // count and points.
  std::size_t size = 8 + 32 + 9;
  // A ring takes 4 bytes for its count and 16 for each point, with one point more for the repeated
  // first: four points make 4 + 16 * 5 = 84. This must match what the loop below writes, as
  // nothing there checks for room.
  for (const ShapeRing& ring : rings) size += 4 + 16 * (ring.size() + 1);
  // The buffer grows but never shrinks, so bytes of an earlier, larger shape may follow this one;
  // the span returned ends at `size` to leave them out.
  if (shapeBytes_.size() < size) shapeBytes_.resize(size);
  std::uint8_t* out = PutHeader(shapeBytes_.data(), envelope);
  out = PutWkbStart(out, kWkbPolygon);
  out = PutUnsigned(out, rings.size(), 4);
  for (const ShapeRing& ring : rings) {
    out = PutUnsigned(out, ring.size() + 1, 4);
    for (const ShapePoint point : ring) out = PutShapePoint(out, point);
    // Closing the ring reads its first point, so no ring may be empty.
    out = PutShapePoint(out, ring.front());
  }
  return {shapeBytes_.data(), size};
}

std::span<const std::uint8_t> GeometryBlob::LineString(const std::vector<LinePoint>& points,
                                                       const GeoBox& envelope) {
  // The header and envelope, the line's start and count, and its points.
  const std::size_t size = 8 + 32 + 9 + 16 * points.size();
  if (shapeBytes_.size() < size) shapeBytes_.resize(size);
  std::uint8_t* out = PutHeader(shapeBytes_.data(), envelope);
  out = PutWkbStart(out, kWkbLineString);
  out = PutUnsigned(out, points.size(), 4);
  for (const LinePoint point : points) out = PutPosition(out, point.longitude, point.latitude);
  return {shapeBytes_.data(), size};
}

// Needs at least one point, as the iterators found are dereferenced. Each axis is searched on its
// own, so the four edges may come from four different points.
GeoBox GeometryBlob::EnvelopeOf(const std::vector<LinePoint>& points) {
  const auto [west, east] =
      std::minmax_element(points.begin(), points.end(),
                          [](LinePoint a, LinePoint b) { return a.longitude < b.longitude; });
  const auto [south, north] =
      std::minmax_element(points.begin(), points.end(),
                          [](LinePoint a, LinePoint b) { return a.latitude < b.latitude; });
  return {.west = west->longitude,
          .south = south->latitude,
          .east = east->longitude,
          .north = north->latitude};
}

// Compares whole steps and turns only the four extremes into degrees, by the same division as the
// points written, so the envelope's edges equal the coordinates in the blob to the last bit. The
// ring must not be empty.
GeoBox GeometryBlob::EnvelopeOf(const ShapeRing& ring) {
  const auto [west, east] = std::minmax_element(
      ring.begin(), ring.end(), [](ShapePoint a, ShapePoint b) { return a.x < b.x; });
  const auto [south, north] = std::minmax_element(
      ring.begin(), ring.end(), [](ShapePoint a, ShapePoint b) { return a.y < b.y; });
  return {.west = Degrees(west->x),
          .south = Degrees(south->y),
          .east = Degrees(east->x),
          .north = Degrees(north->y)};
}

}  // namespace globetile
