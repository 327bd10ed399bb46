#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/colour/value_colours.h"
#include "engine/files/output_buffer.h"
#include "engine/mif/coordinate_texts.h"
#include "engine/mif/text_slots.h"
#include "engine/seams/object_layer.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// Turns each object decided by the conversion into its .mif lines and its .mid
// attribute line. Every text that objects share (the grid's coordinates, the
// lines of each colour) is formed once and copied from then on. It writes lines
// only; the caller opens and closes the files and checks them for failure.
class MifMidWriter : public ObjectSink {
 public:
  // With `palette`, objects take its colours instead of the five-colour
  // cycle; it must outlive the writer.
  MifMidWriter(OutputBuffer& mif, OutputBuffer& mid, const ValueColours* palette = nullptr);

  // The header of the cells of `kind`, or of `layer`'s shapes: their own
  // columns, and a version line that VersionLineFor450 can replace in place.
  void WriteMifHeader(TileKind kind, const ObjectLayer* layer = nullptr);

  // Whether an object held more points than MapInfo before 4.5 reads in one
  // (32,767), so that the header must say so: VersionLineFor450 then takes
  // the place of the header's first line.
  bool NeedsVersion450() const { return needsVersion450_; }
  static std::string_view VersionLineFor450() { return "Version 450"; }

  void UseLines(const GridLines& lines) override;
  void WriteCellObject(int west, int east, int north, std::int16_t value) override;
  void WriteNodeObject(int column, int row, std::int16_t value) override;
  // A SYMBOL has no transparency: a point of a wholly transparent palette
  // colour is left out.
  bool TakesNode(std::int16_t value) const override;
  void WritePolygonObject(const ShapeObject& polygon) override;
  void WriteLineObject(const LineObject& line) override;

 private:
  void WriteAttribute(std::int16_t value);
  std::size_t StyleSlot(std::int16_t value);
  void FormStyles(std::size_t slot);
  char* CopyLongitude(char* out, int index);
  char* CopyLatitude(char* out, int index);
  void WriteHeaderLines(std::string_view versionLine, const std::vector<LayerColumn>& columns);
  void WriteShapePoint(ShapePoint point);
  void WriteAttributes(const std::vector<double>& attributes);

  OutputBuffer& mif_;
  OutputBuffer& mid_;
  GridLines lines_;
  CoordinateTexts longitudes_;
  CoordinateTexts latitudes_;
  TextSlots<64> cellStyles_;             // the PEN and BRUSH lines, by colour index
  TextSlots<32> nodeStyles_;             // the SYMBOL line, by colour index
  const ValueColours* palette_;          // null: the five-colour cycle
  std::optional<ShapeFill> shapeStyle_;  // of the last polygon, whose lines follow
  std::string shapeStyleText_;
  std::string lineScratch_;  // where a line's text or an object's .mid line is formed
  bool needsVersion450_ = false;
};

// The header of every .mif of `kind`, as WriteMifHeader writes it.
std::string MifHeader(TileKind kind, const ObjectLayer* layer = nullptr);

}  // namespace globetile
