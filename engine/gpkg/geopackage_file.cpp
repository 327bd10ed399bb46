/*
 * Writes objects as rows of GeoPackage feature tables through one SQLite connection and one
 * transaction, which the schema opens and GeoPackageFile::Finish commits. A LayerTable creates and
 * registers its table when constructed, then takes rows through one prepared insert while it
 * collects each row's envelope and the extent of all. Its Finish turns the envelopes into the
 * spatial index, then adds the triggers, the extent and the style. LayerTables only routes objects
 * to tables that GeoPackageFile owns. Row writers return nothing: the database keeps the failure,
 * and the file's Finish reports it.
 */
#include "engine/gpkg/geopackage_file.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/gpkg/layer_style.h"
#include "engine/output/kind_marks.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

// GeoPackage 1.3's application id ("GPKG") and version, its required
// tables, WGS 84 and the two undefined systems it asks for, and QGIS's
// table of styles, registered as the attributes GDAL makes of it.
constexpr std::string_view kSchema = R"sql(
PRAGMA application_id = 1196444487;
PRAGMA user_version = 10300;
BEGIN;
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER NOT NULL PRIMARY KEY,
  organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL,
  description TEXT);
INSERT INTO gpkg_spatial_ref_sys VALUES
  ('Undefined cartesian SRS', -1, 'NONE', -1, 'undefined',
   'undefined cartesian coordinate reference system'),
  ('Undefined geographic SRS', 0, 'NONE', 0, 'undefined',
   'undefined geographic coordinate reference system'),
  ('WGS 84 geodetic', 4326, 'EPSG', 4326,
   'GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AXIS["Latitude",NORTH],AXIS["Longitude",EAST],AUTHORITY["EPSG","4326"]]',
   'longitude/latitude coordinates in decimal degrees on the WGS 84 spheroid');
CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL,
  identifier TEXT UNIQUE, description TEXT DEFAULT '',
  last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
  min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER,
  CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));
CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL,
  geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL,
  CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),
  CONSTRAINT uk_gc_table_name UNIQUE (table_name),
  CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),
  CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_tile_matrix_set (table_name TEXT NOT NULL PRIMARY KEY, srs_id INTEGER NOT NULL,
  min_x DOUBLE NOT NULL, min_y DOUBLE NOT NULL, max_x DOUBLE NOT NULL, max_y DOUBLE NOT NULL,
  CONSTRAINT fk_gtms_table_name FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),
  CONSTRAINT fk_gtms_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_tile_matrix (table_name TEXT NOT NULL, zoom_level INTEGER NOT NULL,
  matrix_width INTEGER NOT NULL, matrix_height INTEGER NOT NULL, tile_width INTEGER NOT NULL,
  tile_height INTEGER NOT NULL, pixel_x_size DOUBLE NOT NULL, pixel_y_size DOUBLE NOT NULL,
  CONSTRAINT pk_ttm PRIMARY KEY (table_name, zoom_level),
  CONSTRAINT fk_tmm_table_name FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name));
CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL,
  definition TEXT NOT NULL, scope TEXT NOT NULL,
  CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));
CREATE TABLE layer_styles (id INTEGER PRIMARY KEY AUTOINCREMENT, f_table_catalog TEXT(256),
  f_table_schema TEXT(256), f_table_name TEXT(256), f_geometry_column TEXT(256),
  styleName TEXT(30), styleQML TEXT, styleSLD TEXT, useAsDefault BOOLEAN, description TEXT,
  owner TEXT(30), ui TEXT(30), update_time DATETIME DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')));
INSERT INTO gpkg_contents (table_name, data_type, identifier, description)
  VALUES ('layer_styles', 'attributes', 'layer_styles', '');
)sql";

std::size_t Index(int index) { return static_cast<std::size_t>(index); }

GeoBox Union(const GeoBox& a, const GeoBox& b) {
  return {.west = std::min(a.west, b.west),
          .south = std::min(a.south, b.south),
          .east = std::max(a.east, b.east),
          .north = std::max(a.north, b.north)};
}

// GeoPackage's type of a MIF column: MIF's integers are 32 bits, as
// GeoPackage's MEDIUMINT is; its decimals are REAL.
std::string ColumnType(std::string_view mifType) {
  // Upper case lets "integer", as ColumnsOf spells it, match as well as "INTEGER".
  const std::string type = UpperCaseAscii(mifType);
  if (type == "INTEGER") return "MEDIUMINT";
  if (type == "SMALLINT") return "SMALLINT";
  // DECIMAL is matched by its start, since its width and places follow it, as in "DECIMAL(8,2)".
  if (type == "FLOAT" || type.starts_with("DECIMAL")) return "REAL";
  // Column types come from the program's own layers, not from a user's input, so an unknown one is
  // a programming error and throws instead of becoming a database failure.
  throw std::logic_error("a MIF column of type " + type + " has no GeoPackage type here");
}

// A table without a layer has a single value column, the one WriteValueRow binds as parameter 3.
std::vector<LayerColumn> ColumnsOf(TileKind kind, const ObjectLayer* layer) {
  if (layer) return layer->columns;
  return {{std::string(ColumnNameOf(kind)), "integer"}};
}

// No colour becomes NULL in the Colour column. Only an alpha of 0 counts as none; a partly
// transparent colour is stored without its alpha.
std::optional<std::int32_t> ColourOf(Rgba colour) {
  if (colour.alpha == 0) return std::nullopt;
  return MifColour(colour);
}

std::optional<std::int32_t> ColourOf(ShapeFill fill) {
  if (fill.alpha == 0) return std::nullopt;
  return fill.colour;
}

// A layer decides alone and the kind is not asked, so bands drawn from a node kind still make a
// table of polygons.
StyledGeometry GeometryOf(TileKind kind, const ObjectLayer* layer) {
  if (layer) return layer->lines ? StyledGeometry::kLines : StyledGeometry::kPolygons;
  return IsNodeKind(kind) ? StyledGeometry::kPoints : StyledGeometry::kPolygons;
}

// GeoPackage's name of the geometry type of every row of a table: each
// object is one point, polygon or line.
std::string GeometryTypeName(StyledGeometry geometry) {
  switch (geometry) {
    case StyledGeometry::kPoints:
      return "POINT";
    case StyledGeometry::kLines:
      return "LINESTRING";
    case StyledGeometry::kPolygons:
      break;
  }
  // Polygons leave the switch to return here, so that every path through the function returns a
  // name.
  return "POLYGON";
}

}  // namespace

// Swaps the suffix's leading hyphen for an underscore: the stem E006N45a with "-bands" gives
// E006N45a_bands. A suffix without a hyphen is appended whole.
std::string LayerTableName(const std::string& stem, const ObjectLayer* layer) {
  if (!layer) return stem;
  std::string suffix = layer->nameSuffix;
  if (suffix.starts_with('-')) suffix.erase(0, 1);
  return stem + "_" + suffix;
}

std::vector<std::string> LayerTableNames(const std::string& stem,
                                         const std::vector<const ObjectLayer*>& layers) {
  // An empty list still gives one name, that of the table of cells or nodes; AddTables relies on
  // this.
  if (layers.empty()) return {stem};
  std::vector<std::string> names;
  for (const ObjectLayer* layer : layers) names.push_back(LayerTableName(stem, layer));
  return names;
}

std::string TableNamesText(const std::vector<std::string>& names) {
  std::string text = names.size() == 1 ? "table " : "tables ";
  for (std::size_t at = 0; at < names.size(); ++at) {
    // The last name is joined by "and", those before it by commas: three names read "tables a, b
    // and c".
    if (at > 0) text += at + 1 == names.size() ? " and " : ", ";
    text += names[at];
  }
  return text;
}

// Creates the table, registers it and prepares the insert, in that order, since SQLite can compile
// an insert only into a table that exists. The database, the colours and the layer are kept by
// reference or pointer, so they must outlive this object.
LayerTable::LayerTable(SqliteDatabase& database, std::string name, TileKind kind,
                       const ValueColours& colours, const ObjectLayer* layer)
    : database_(database),
      name_(std::move(name)),
      geometry_(GeometryOf(kind, layer)),
      layer_(layer),
      colours_(colours) {
  const std::string geometryType = GeometryTypeName(geometry_);
  std::string columns;
  std::string names;
  std::string parameters;
  const std::vector<LayerColumn> layerColumns = ColumnsOf(kind, layer);
  // The three lists grow in step, so the column definitions, the names in the insert and its
  // parameters keep one order.
  for (const LayerColumn& column : layerColumns) {
    columns += ", " + QuotedIdentifier(column.name) + " " + ColumnType(column.type);
    names += ", " + QuotedIdentifier(column.name);
    parameters += ", ?";
  }
  // SQLite counts parameters from 1: fid is 1, geom is 2 and the attributes start at 3. With one
  // attribute the colour is therefore parameter 4, with two it is 5.
  colourPosition_ = static_cast<int>(layerColumns.size()) + 3;
  const std::string table = QuotedIdentifier(name_);
  const std::string colour = QuotedIdentifier(kColourColumn);
  database_.Execute("CREATE TABLE " + table + " (fid INTEGER PRIMARY KEY NOT NULL, geom " +
                    geometryType + columns + ", " + colour + " MEDIUMINT)");
  // This row goes in before the one in gpkg_geometry_columns, which refers to it by a foreign key.
  SqliteStatement contents(database_,
                           "INSERT INTO gpkg_contents (table_name, data_type, identifier, "
                           "description, srs_id) VALUES (?, 'features', ?, '', 4326)");
  contents.Bind(1, name_);
  contents.Bind(2, name_);
  contents.Run();
  SqliteStatement geometryColumn(database_,
                                 "INSERT INTO gpkg_geometry_columns VALUES (?, 'geom', ?, 4326, "
                                 "0, 0)");
  geometryColumn.Bind(1, name_);
  geometryColumn.Bind(2, geometryType);
  geometryColumn.Run();
  insert_.emplace(database_, "INSERT INTO " + table + " (fid, geom" + names + ", " + colour +
                                 ") VALUES (?, ?" + parameters + ", ?)");
}

// Keeps a copy. It must come before the first cell or node object, which are given as indexes into
// these lines.
void LayerTable::UseLines(const GridLines& lines) { lines_ = lines; }

// Starts every kind of row; the caller binds the attributes from parameter 3 on and must then call
// EndRow. The envelope, the extent and the count advance together and only here, so a row skipped
// after a failure leaves none of them changed.
bool LayerTable::BeginRow(std::span<const std::uint8_t> geometry, const GeoBox& box) {
  if (database_.Failed()) return false;
  // The box is added without an id, so boxes and rows have to keep the same order: one box for
  // each step of rowCount_.
  boxes_.Add(box);
  extent_ = extent_ ? Union(*extent_, box) : box;
  // Counted up before it is bound, so the ids run from 1 without gaps.
  insert_->Bind(1, static_cast<std::int64_t>(++rowCount_));
  insert_->Bind(2, geometry);
  return true;
}

void LayerTable::EndRow(std::optional<std::int32_t> colour) {
  if (colour) {
    insert_->Bind(colourPosition_, std::int64_t{*colour});
  } else {
    // SQLite keeps a parameter's value from one run to the next, so without this NULL a row could
    // take the colour of the row before it.
    insert_->BindNull(colourPosition_);
  }
  insert_->Run();
}

void LayerTable::WriteValueRow(std::span<const std::uint8_t> geometry, const GeoBox& box,
                               std::int16_t value) {
  if (!BeginRow(geometry, box)) return;
  insert_->Bind(3, std::int64_t{value});
  EndRow(ColourOf(colours_.ColourOf(value)));
}

void LayerTable::WriteCellObject(int west, int east, int north, std::int16_t value) {
  // Latitudes run from north to south.
  const GeoBox box{.west = lines_.longitudes[Index(west)],
                   .south = lines_.latitudes[Index(north + 1)],
                   .east = lines_.longitudes[Index(east)],
                   .north = lines_.latitudes[Index(north)]};
  WriteValueRow(blob_.Rectangle(box), box, value);
}

// A node sits on a crossing of grid lines, so its column and row index the lines directly, and its
// envelope is the point itself.
void LayerTable::WriteNodeObject(int column, int row, std::int16_t value) {
  const double longitude = lines_.longitudes[Index(column)];
  const double latitude = lines_.latitudes[Index(row)];
  WriteValueRow(blob_.Point(longitude, latitude),
                {.west = longitude, .south = latitude, .east = longitude, .north = latitude},
                value);
}

// An integer column takes a whole number bound as a double as the integer,
// as SQLite's affinity has it.
void LayerTable::WriteAttributeRow(std::span<const std::uint8_t> geometry, const GeoBox& box,
                                   const std::vector<double>& attributes,
                                   std::optional<std::int32_t> colour) {
  if (!BeginRow(geometry, box)) return;
  int position = 3;
  // There must be exactly as many attributes as the layer has columns, in the same order;
  // `position` then ends at colourPosition_, where EndRow binds the colour.
  for (const double attribute : attributes) insert_->Bind(position++, attribute);
  EndRow(colour);
}

// The holes lie inside the outer ring, which alone makes the envelope.
void LayerTable::WritePolygonObject(const ShapeObject& polygon) {
  // Takes the first ring as the outer one, so a polygon needs at least one ring.
  const GeoBox box = GeometryBlob::EnvelopeOf(polygon.rings.front());
  WriteAttributeRow(blob_.Polygon(polygon.rings, box), box, polygon.attributes,
                    ColourOf(polygon.fill));
}

// The pen's colour is passed on as it is; unlike a fill, it is not tested for transparency here.
void LayerTable::WriteLineObject(const LineObject& line) {
  const GeoBox box = GeometryBlob::EnvelopeOf(line.points);
  WriteAttributeRow(blob_.LineString(line.points, box), box, line.attributes, line.pen.colour);
}

bool LayerTable::Drop() {
  // The prepared insert refers to the table, so it is let go before the table is dropped. No row
  // can be written after this.
  insert_.reset();
  if (!database_.Execute("DROP TABLE " + QuotedIdentifier(name_))) return false;
  // The reverse of the constructor's order: the row in gpkg_geometry_columns refers to the one in
  // gpkg_contents, so it goes first.
  for (const std::string_view registry : {"gpkg_geometry_columns", "gpkg_contents"}) {
    SqliteStatement forget(database_,
                           "DELETE FROM " + std::string(registry) + " WHERE table_name = ?");
    forget.Bind(1, name_);
    if (!forget.Run()) return false;
  }
  return true;
}

bool LayerTable::TakesNode(std::int16_t value) const { return colours_.ColourOf(value).alpha != 0; }

// The triggers of the gpkg_rtree_index extension, which keep the index in
// step with edits made later (in QGIS, say); they come after the rows,
// which the bulk load has indexed already.
bool LayerTable::CreateTriggers() {
  const std::string t = QuotedIdentifier(name_);
  const std::string r = QuotedIdentifier(Rtree());
  // Each trigger is named after the index with a suffix, such as rtree_E006N45a_geom_insert.
  const auto trigger = [&](std::string_view suffix) {
    return "CREATE TRIGGER " + QuotedIdentifier(Rtree() + std::string(suffix));
  };
  // Carries the END that closes its trigger, so it has to come last in each body that uses it;
  // _update3 puts its DELETE in front. INSERT OR REPLACE makes it serve a new id and a changed box
  // alike.
  const std::string insertNew =
      " INSERT OR REPLACE INTO " + r +
      " VALUES (NEW.fid, ST_MinX(NEW.geom), ST_MaxX(NEW.geom), ST_MinY(NEW.geom), "
      "ST_MaxY(NEW.geom)); END;";
  const std::string present = "(NEW.geom NOT NULL AND NOT ST_IsEmpty(NEW.geom))";
  const std::string absent = "(NEW.geom ISNULL OR ST_IsEmpty(NEW.geom))";
  // The four update triggers split the edits by two questions, whether the id stays and whether
  // the new geometry has an extent, so that one edit does not meet two of them. SQLite itself has
  // no ST_ functions: the program that edits the file later must supply them. Were the triggers
  // made before the rows, each insert here would call them too.
  return database_.Execute(
      trigger("_insert") + " AFTER INSERT ON " + t + " WHEN " + present + " BEGIN" + insertNew +
      trigger("_update1") + " AFTER UPDATE OF geom ON " + t + " WHEN OLD.fid = NEW.fid AND " +
      present + " BEGIN" + insertNew + trigger("_update2") + " AFTER UPDATE OF geom ON " + t +
      " WHEN OLD.fid = NEW.fid AND " + absent + " BEGIN DELETE FROM " + r +
      " WHERE id = OLD.fid; END;" + trigger("_update3") + " AFTER UPDATE ON " + t +
      " WHEN OLD.fid != NEW.fid AND " + present + " BEGIN DELETE FROM " + r +
      " WHERE id = OLD.fid;" + insertNew + trigger("_update4") + " AFTER UPDATE ON " + t +
      " WHEN OLD.fid != NEW.fid AND " + absent + " BEGIN DELETE FROM " + r +
      " WHERE id IN (OLD.fid, NEW.fid); END;" + trigger("_delete") + " AFTER DELETE ON " + t +
      " WHEN OLD.geom NOT NULL BEGIN DELETE FROM " + r + " WHERE id = OLD.fid; END;");
}

// Runs once, after the last row: it gives up the prepared insert and moves the collected boxes
// away, so the table can take no more rows.
bool LayerTable::Finish() {
  insert_.reset();
  database_.Execute("CREATE VIRTUAL TABLE " + QuotedIdentifier(Rtree()) +
                    " USING rtree(id, minx, maxx, miny, maxy)");
  SqliteStatement extension(database_,
                            "INSERT INTO gpkg_extensions VALUES (?, 'geom', 'gpkg_rtree_index', "
                            "'http://www.geopackage.org/spec120/#extension_rtree', 'write-only')");
  extension.Bind(1, name_);
  extension.Run();
  // The order of the two calls matters: the index is filled first, and triggers are created only
  // if that worked.
  if (!BulkLoadRtree(database_, Rtree(), std::move(boxes_)) || !CreateTriggers()) return false;
  // A table without rows has no extent, and its four bounds in gpkg_contents stay NULL.
  if (extent_) {
    SqliteStatement extent(database_,
                           "UPDATE gpkg_contents SET min_x = ?, min_y = ?, max_x = ?, max_y = ? "
                           "WHERE table_name = ?");
    extent.Bind(1, extent_->west);
    extent.Bind(2, extent_->south);
    extent.Bind(3, extent_->east);
    extent.Bind(4, extent_->north);
    extent.Bind(5, name_);
    extent.Run();
  }
  // The 1 is useAsDefault, which marks the style as the one to apply when the layer is opened. The
  // table's name serves as the style's name too.
  SqliteStatement style(database_,
                        "INSERT INTO layer_styles (f_table_catalog, f_table_schema, f_table_name, "
                        "f_geometry_column, styleName, styleQML, styleSLD, useAsDefault, "
                        "description, owner) VALUES ('', '', ?, 'geom', ?, ?, '', 1, ?, '')");
  style.Bind(1, name_);
  style.Bind(2, name_);
  // The layer is read again here, long after construction, so it must stay alive until Finish. The
  // style gets a null pointer when there is no layer or the layer has no `wider`.
  style.Bind(3, LayerStyleQml(geometry_, kColourColumn,
                              layer_ && layer_->wider ? &*layer_->wider : nullptr));
  style.Bind(4, std::string_view("Each object in its own colour"));
  return style.Run();
}

// Keeps pointers only; the tables belong to the GeoPackageFile. The first table added takes the
// cells and nodes. Polygons and lines go to the table of their geometry added last, so a table of
// that geometry must be added before such an object comes.
void LayerTables::Add(LayerTable& table) {
  tables_.push_back(&table);
  if (table.Geometry() == StyledGeometry::kPolygons) polygons_ = &table;
  if (table.Geometry() == StyledGeometry::kLines) lines_ = &table;
}

// Every table gets the lines, as each keeps its own copy.
void LayerTables::UseLines(const GridLines& lines) {
  for (LayerTable* table : tables_) table->UseLines(lines);
}

GeoPackageFile::GeoPackageFile(const std::string& path, const std::string& reportedPath)
    : database_(path, reportedPath) {
  // The schema's BEGIN leaves a transaction open, which holds everything written until Finish
  // commits it.
  database_.Execute(kSchema);
}

LayerTable& GeoPackageFile::AddTable(const std::string& name, TileKind kind,
                                     const ValueColours& colours, const ObjectLayer* layer) {
  // Each table has its own allocation, so the reference returned here and the pointers in
  // LayerTables stay valid when the vector grows.
  tables_.push_back(std::make_unique<LayerTable>(database_, name, kind, colours, layer));
  return *tables_.back();
}

LayerTables GeoPackageFile::AddTables(const std::string& stem, TileKind kind,
                                      const ValueColours& colours,
                                      const std::vector<const ObjectLayer*>& layers) {
  const std::vector<std::string> names = LayerTableNames(stem, layers);
  LayerTables tables;
  for (std::size_t at = 0; at < names.size(); ++at) {
    // Without layers there is still one name, the stem's, but no layers[0] to read, hence the null
    // pointer.
    tables.Add(AddTable(names[at], kind, colours, layers.empty() ? nullptr : layers[at]));
  }
  return tables;
}

// Erasing the entry destroys the table, so `table` and any LayerTables that points to it must not
// be used afterwards. Drop's result is not needed here, since the database keeps a failure for
// Finish to report.
void GeoPackageFile::DropTable(LayerTable& table) {
  const auto dropped = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const auto& held) { return held.get() == &table; });
  table.Drop();
  tables_.erase(dropped);
}

std::string GeoPackageFile::Finish() {
  for (const std::unique_ptr<LayerTable>& table : tables_) {
    if (!table->Finish()) break;
  }
  // Ends the transaction the constructor began; SQLite would roll all the rows back if the
  // connection closed without it.
  database_.Execute("COMMIT");
  database_.Close();
  // Read last, after the commit and the closing, so that it covers every step before it.
  return database_.Failure();
}

}  // namespace globetile
