#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour/value_colours.h"
#include "engine/gpkg/geometry_blob.h"
#include "engine/gpkg/layer_style.h"
#include "engine/gpkg/rtree_bulk_load.h"
#include "engine/gpkg/sqlite_database.h"
#include "engine/seams/object_layer.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// The column that holds each object's colour beside the kind's own.
inline constexpr std::string_view kColourColumn = "Colour";

// The table of `stem`'s objects of `layer` (none: the cells or nodes):
// the stem itself (E006N45a), or with the layer's suffix after an
// underscore (E006N45a_bands), which SQL takes without quotes, as QGIS
// users type it.
std::string LayerTableName(const std::string& stem, const ObjectLayer* layer);
// The tables of `stem`'s objects of `layers`, one a layer (none: the stem's
// alone, of the cells or nodes).
std::vector<std::string> LayerTableNames(const std::string& stem,
                                         const std::vector<const ObjectLayer*>& layers);
// "table NAME", or "tables NAME_bands and NAME_contours", for reports.
std::string TableNamesText(const std::vector<std::string>& names);

// One feature table of a GeoPackage: the MIF layer's columns (for cells and
// nodes the kind's, an integer; for shapes their producer's) and the
// object's colour, each object a row as it comes.
class LayerTable : public ObjectSink {
 public:
  LayerTable(SqliteDatabase& database, std::string name, TileKind kind, const ValueColours& colours,
             const ObjectLayer* layer);

  void UseLines(const GridLines& lines) override;
  void WriteCellObject(int west, int east, int north, std::int16_t value) override;
  void WriteNodeObject(int column, int row, std::int16_t value) override;
  // A wholly transparent point would show nothing: it is left out, as the
  // pair's points are.
  bool TakesNode(std::int16_t value) const override;
  // Its attributes in the layer's columns, its colour its fill's (NULL
  // where the fill is wholly transparent).
  void WritePolygonObject(const ShapeObject& polygon) override;
  // Its attributes in the layer's columns, its colour its pen's; a closed
  // line is a line string that ends on its first point.
  void WriteLineObject(const LineObject& line) override;

  // The spatial index, the extent, the index's triggers and the style, once
  // every row is in; false on failure, which the database keeps.
  bool Finish();

  std::size_t RowCount() const { return rowCount_; }
  StyledGeometry Geometry() const { return geometry_; }

  // Removes the table and its rows in gpkg_contents and
  // gpkg_geometry_columns, before Finish; false on failure, which the
  // database keeps.
  bool Drop();

 private:
  // Binds the next row's id and geometry and indexes its envelope; false
  // once the database has failed, when nothing is written.
  bool BeginRow(std::span<const std::uint8_t> geometry, const GeoBox& box);
  // Binds the colour after the attributes, 0xRRGGBB or none, and writes the
  // row.
  void EndRow(std::optional<std::int32_t> colour);
  void WriteValueRow(std::span<const std::uint8_t> geometry, const GeoBox& box, std::int16_t value);
  void WriteAttributeRow(std::span<const std::uint8_t> geometry, const GeoBox& box,
                         const std::vector<double>& attributes, std::optional<std::int32_t> colour);
  std::string Rtree() const { return "rtree_" + name_ + "_geom"; }
  bool CreateTriggers();

  SqliteDatabase& database_;
  std::string name_;
  StyledGeometry geometry_;
  const ObjectLayer* layer_;
  const ValueColours& colours_;
  int colourPosition_;  // of the colour's parameter, after the attributes
  std::optional<SqliteStatement> insert_;
  GridLines lines_;
  GeometryBlob blob_;
  RtreeBoxes boxes_;
  std::optional<GeoBox> extent_;
  std::size_t rowCount_ = 0;  // the last row's id
};

// The tables of one square's or kind's layers as one sink: cells and nodes
// go into the first, the one table of them; polygons into the table of
// polygons and lines into that of lines, so that bands and their contours
// drawn in one pass each find their own.
class LayerTables : public ObjectSink {
 public:
  void Add(LayerTable& table);
  const std::vector<LayerTable*>& Tables() const { return tables_; }

  void UseLines(const GridLines& lines) override;
  void WriteCellObject(int west, int east, int north, std::int16_t value) override {
    tables_.front()->WriteCellObject(west, east, north, value);
  }
  void WriteNodeObject(int column, int row, std::int16_t value) override {
    tables_.front()->WriteNodeObject(column, row, value);
  }
  bool TakesNode(std::int16_t value) const override { return tables_.front()->TakesNode(value); }
  void WritePolygonObject(const ShapeObject& polygon) override {
    polygons_->WritePolygonObject(polygon);
  }
  void WriteLineObject(const LineObject& line) override { lines_->WriteLineObject(line); }

 private:
  std::vector<LayerTable*> tables_;
  LayerTable* polygons_ = nullptr;
  LayerTable* lines_ = nullptr;
};

// A new GeoPackage file of feature tables, written in one transaction: the
// schema first, then each table's rows, then at Finish each table's spatial
// index (the gpkg_rtree_index extension), its extent in gpkg_contents and a
// QGIS style in layer_styles that QGIS applies when the file opens.
class GeoPackageFile {
 public:
  // `path` is where SQLite writes (a temporary name); `reportedPath` the
  // name failures give.
  GeoPackageFile(const std::string& path, const std::string& reportedPath);

  // A table of the cells or nodes of `kind`, or of the shapes of `layer`,
  // which takes objects until Finish. Table names that differ only in case
  // are one name to SQLite; the caller gives distinct ones.
  LayerTable& AddTable(const std::string& name, TileKind kind, const ValueColours& colours,
                       const ObjectLayer* layer = nullptr);
  // The tables of `stem`'s objects of `layers` (LayerTableNames).
  LayerTables AddTables(const std::string& stem, TileKind kind, const ValueColours& colours,
                        const std::vector<const ObjectLayer*>& layers);

  // Takes `table`, which no longer takes objects, out of the file with its
  // rows and every row that names it, so that Finish neither indexes nor
  // styles it.
  void DropTable(LayerTable& table);

  // Completes every table and closes the file: "" or what failed.
  std::string Finish();

  // "" or the first failure so far.
  const std::string& Failure() const { return database_.Failure(); }

 private:
  SqliteDatabase database_;
  std::vector<std::unique_ptr<LayerTable>> tables_;
};

}  // namespace globetile
