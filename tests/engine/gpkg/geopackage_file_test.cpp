// The GeoPackage writer, read back through SQLite itself: the R-tree it
// bulk-loads must be one SQLite's own module accepts, checks and goes on
// editing, and must find every row a search of the rows finds; the merged
// file holds a table per kind with the squares' rows in the order given.
#include "engine/gpkg/geopackage_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/directory_text.h"
#include "engine/gpkg/merged_geopackage.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

namespace fs = std::filesystem;
using testing::FileNamesIn;
using testing::TemporaryFolder;

// A file read back with SQLite, its R-tree module included.
class Reader {
 public:
  explicit Reader(const fs::path& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~Reader() { sqlite3_close(database_); }

  // The first column of every row of `sql`, as text.
  std::vector<std::string> Column(const std::string& sql) const {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database_) << " in " << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    return values;
  }

  std::string One(const std::string& sql) const {
    const std::vector<std::string> values = Column(sql);
    if (values.size() == 1) return values[0];
    std::string count = std::to_string(values.size());
    count.append(" rows");
    return count;
  }

 private:
  sqlite3* database_ = nullptr;
};

const ValueColours kGrey([](std::int16_t value) {
  const auto level = static_cast<std::uint8_t>(value & 0xFF);
  return Rgba{level, level, level, 255};
});

// Cells of random widths along many rows of a grid of 0.01 degrees.
struct RandomCells {
  GridLines lines;
  std::vector<GeoBox> boxes;
  explicit RandomCells(int count) {
    for (int index = 0; index <= 1000; ++index) lines.longitudes.push_back(index * 0.01);
    for (int index = 0; index <= 1000; ++index) lines.latitudes.push_back(10 - index * 0.01);
    std::mt19937 random(7);
    for (int cell = 0; cell < count; ++cell) {
      const std::size_t west = random() % 990;
      const std::size_t east = west + 1 + random() % 9;
      const std::size_t north = random() % 1000;
      boxes.push_back({.west = lines.longitudes[west],
                       .south = lines.latitudes[north + 1],
                       .east = lines.longitudes[east],
                       .north = lines.latitudes[north]});
      indexes.push_back({static_cast<int>(west), static_cast<int>(east), static_cast<int>(north)});
    }
  }
  void WriteTo(ObjectSink& sink) const {
    sink.UseLines(lines);
    for (std::size_t cell = 0; cell < indexes.size(); ++cell) {
      sink.WriteCellObject(indexes[cell][0], indexes[cell][1], indexes[cell][2],
                           static_cast<std::int16_t>(cell % 3000));
    }
  }
  std::vector<std::array<int, 3>> indexes;
};

std::string Window(double west, double south, double east, double north) {
  return "maxx >= " + std::to_string(west) + " AND minx <= " + std::to_string(east) +
         " AND maxy >= " + std::to_string(south) + " AND miny <= " + std::to_string(north);
}

// Packed over three levels (51 cells a node at SQLite's default page size).
TEST(GeoPackageRtree, BulkLoadedTreeIsSqlitesOwnAndFindsWhatTheRowsHold) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "cells.gpkg";
  const RandomCells cells(20000);
  {
    GeoPackageFile file(path.string(), path.string());
    cells.WriteTo(file.AddTable("cells", TileKind::kAverage, kGrey));
    ASSERT_EQ(file.Finish(), "");
  }
  Reader reader(path);
  EXPECT_EQ(reader.One("SELECT rtreecheck('rtree_cells_geom')"), "ok");
  EXPECT_EQ(reader.One("SELECT count(*) FROM rtree_cells_geom"), "20000");
  EXPECT_GE(reader.One("SELECT max(nodeno) FROM rtree_cells_geom_parent"), "400");
  struct Query {
    double west, south, east, north;
  };
  for (const Query& query : {Query{0.5, 2, 0.6, 3}, Query{3.333, 4.444, 3.338, 4.449},
                             Query{9.8, 0, 11, 0.2}, Query{0, 0, 10, 10}}) {
    std::set<std::string> found;
    for (const std::string& id :
         reader.Column("SELECT id FROM rtree_cells_geom WHERE " +
                       Window(query.west, query.south, query.east, query.north))) {
      found.insert(id);
    }
    // The index's floats are rounded outwards: it finds every box that
    // overlaps, and others only where they touch within a float's step.
    for (std::size_t cell = 0; cell < cells.boxes.size(); ++cell) {
      const GeoBox& box = cells.boxes[cell];
      const bool overlaps = box.east >= query.west && box.west <= query.east &&
                            box.north >= query.south && box.south <= query.north;
      const bool near = box.east >= query.west - 1e-5 && box.west <= query.east + 1e-5 &&
                        box.north >= query.south - 1e-5 && box.south <= query.north + 1e-5;
      const bool isFound = found.count(std::to_string(cell + 1)) > 0;
      if (overlaps) {
        EXPECT_TRUE(isFound) << "row " << cell + 1 << " missed";
      }
      if (!near) {
        EXPECT_FALSE(isFound) << "row " << cell + 1 << " found far off";
      }
    }
  }
  // SQLite goes on editing the packed tree: an edit in QGIS later.
  for (int id = 30000; id < 30300; ++id) {
    reader.Column("INSERT INTO rtree_cells_geom VALUES (" + std::to_string(id) + ", 1, 2, 3, 4)");
  }
  reader.Column("DELETE FROM rtree_cells_geom WHERE id % 2 = 0");
  EXPECT_EQ(reader.One("SELECT rtreecheck('rtree_cells_geom')"), "ok");
  EXPECT_EQ(reader.One("SELECT count(*) FROM rtree_cells_geom"), "10150");
}

TEST(GeoPackageRtree, EmptyTableHasAnEmptyIndexAndNoExtent) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "empty.gpkg";
  {
    GeoPackageFile file(path.string(), path.string());
    file.AddTable("empty", TileKind::kDiscrete, kGrey).UseLines(RandomCells(0).lines);
    ASSERT_EQ(file.Finish(), "");
  }
  Reader reader(path);
  EXPECT_EQ(reader.One("SELECT rtreecheck('rtree_empty_geom')"), "ok");
  EXPECT_EQ(reader.One("SELECT count(*) FROM rtree_empty_geom"), "0");
  EXPECT_EQ(reader.One("SELECT min_x FROM gpkg_contents WHERE table_name = 'empty'"), "NULL");
  EXPECT_EQ(reader.One("SELECT geometry_type_name FROM gpkg_geometry_columns"), "POINT");
}

// Shapes of a layer of decimal columns: the columns REAL, each polygon's
// envelope in the index its outer ring's (a hole reaching no further), the
// extent theirs, the colour its fill's or NULL for a fill wholly
// transparent, the blob the points on the lattice in degrees.
TEST(GeoPackageShapes, TakeTheLayersColumnsAndTheirOuterRingsEnvelopes) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "shapes.gpkg";
  const ObjectLayer layer{"-bands", {{"Lower", "Float"}, {"Upper", "Float"}}, false, std::nullopt};
  // A square of 12 steps round a hole, south-west of 0 degrees.
  const ShapeObject holed{{{{-120, -60}, {-108, -60}, {-108, -48}, {-120, -48}},
                           {{-118, -58}, {-118, -50}, {-110, -50}, {-110, -58}}},
                          {-12.5, 100},
                          {0x123456, 255}};
  const ShapeObject clear{{{{0, 0}, {1, 0}, {1, 1}}}, {100, 200}, {0x654321, 0}};
  {
    GeoPackageFile file(path.string(), path.string());
    LayerTable& table = file.AddTable("shapes_bands", TileKind::kAverage, kGrey, &layer);
    table.UseLines(RandomCells(0).lines);
    table.WritePolygonObject(holed);
    table.WritePolygonObject(clear);
    ASSERT_EQ(file.Finish(), "");
  }
  Reader reader(path);
  EXPECT_EQ(reader.Column("SELECT name || ' ' || type FROM pragma_table_info('shapes_bands')"),
            (std::vector<std::string>{"fid INTEGER", "geom POLYGON", "Lower REAL", "Upper REAL",
                                      "Colour MEDIUMINT"}));
  EXPECT_EQ(reader.Column("SELECT Lower || ' ' || Upper || ' ' || ifnull(Colour, 'NULL') FROM "
                          "shapes_bands ORDER BY fid"),
            (std::vector<std::string>{"-12.5 100.0 1193046", "100.0 200.0 NULL"}));
  EXPECT_EQ(reader.One("SELECT geometry_type_name FROM gpkg_geometry_columns"), "POLYGON");
  EXPECT_EQ(reader.One("SELECT minx || ' ' || maxx || ' ' || miny || ' ' || maxy FROM "
                       "rtree_shapes_bands_geom WHERE id = 1"),
            "-1.0 -0.899999976158142 -0.5 -0.399999976158142");
  EXPECT_EQ(reader.One("SELECT min_x || ' ' || min_y || ' ' || max_x || ' ' || max_y FROM "
                       "gpkg_contents WHERE table_name = 'shapes_bands'"),
            "-1.0 -0.5 0.00833333333333333 0.00833333333333333");
  // The header (8 bytes), the envelope (32), the polygon's start (9), then
  // each ring's count and its points closed: 5 and 5.
  EXPECT_EQ(reader.One("SELECT length(geom) FROM shapes_bands WHERE fid = 1"),
            std::to_string(49 + 2 * (4 + 5 * 16)));
  EXPECT_EQ(reader.One("SELECT hex(substr(geom, 50, 4)) || ' ' || hex(substr(geom, 134, 4)) "
                       "FROM shapes_bands WHERE fid = 1"),
            "05000000 05000000");
  // The first point, -1 and -0.5 degrees, as little-endian doubles.
  EXPECT_EQ(reader.One("SELECT hex(substr(geom, 54, 16)) FROM shapes_bands WHERE fid = 1"),
            "000000000000F0BF000000000000E0BF");
}

// Contour lines: the layer's columns (the index an integer), each line a
// LINESTRING of its points as they come, a closed one ending on its first,
// its envelope its points', its colour its pen's; the style draws lines
// from the colour column, wider where the index column says.
TEST(GeoPackageLines, AreLineStringsOfTheLayersColumnsAndTheirPointsEnvelopes) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "lines.gpkg";
  const ObjectLayer layer{
      "-contours", {{"Level", "Float"}, {"Index", "Integer"}}, true, WiderLines{"Index", 3}};
  const LineObject open{{{1.5, -2.25}, {1.75, -2.0}, {1.0, -1.5}}, {100, 1}, {0x123456, 3}};
  const LineObject closed{
      {{0.25, 0.5}, {0.5, 0.25}, {0.25, 0.0}, {0.0, 0.25}, {0.25, 0.5}}, {-50, 0}, {0x000001, 1}};
  {
    GeoPackageFile file(path.string(), path.string());
    LayerTable& table = file.AddTable("lines_contours", TileKind::kAverage, kGrey, &layer);
    table.UseLines(RandomCells(0).lines);
    table.WriteLineObject(open);
    table.WriteLineObject(closed);
    ASSERT_EQ(file.Finish(), "");
  }
  Reader reader(path);
  EXPECT_EQ(reader.Column("SELECT name || ' ' || type FROM pragma_table_info('lines_contours')"),
            (std::vector<std::string>{"fid INTEGER", "geom LINESTRING", "Level REAL",
                                      "Index MEDIUMINT", "Colour MEDIUMINT"}));
  EXPECT_EQ(reader.Column("SELECT Level || ' ' || \"Index\" || ' ' || typeof(\"Index\") || ' ' || "
                          "Colour FROM lines_contours ORDER BY fid"),
            (std::vector<std::string>{"100.0 1 integer 1193046", "-50.0 0 integer 1"}));
  EXPECT_EQ(reader.One("SELECT geometry_type_name FROM gpkg_geometry_columns"), "LINESTRING");
  EXPECT_EQ(reader.One("SELECT rtreecheck('rtree_lines_contours_geom')"), "ok");
  EXPECT_EQ(reader.One("SELECT minx || ' ' || maxx || ' ' || miny || ' ' || maxy FROM "
                       "rtree_lines_contours_geom WHERE id = 1"),
            "1.0 1.75 -2.25 -1.5");
  EXPECT_EQ(reader.One("SELECT min_x || ' ' || min_y || ' ' || max_x || ' ' || max_y FROM "
                       "gpkg_contents WHERE table_name = 'lines_contours'"),
            "0.0 -2.25 1.75 0.5");
  // The header (8 bytes), the envelope (32: west, east, south, north), the
  // line's byte order and type (5), its count (4), then its points.
  EXPECT_EQ(reader.One("SELECT length(geom) FROM lines_contours WHERE fid = 2"),
            std::to_string(49 + 5 * 16));
  EXPECT_EQ(reader.One("SELECT hex(substr(geom, 9, 32)) FROM lines_contours WHERE fid = 1"),
            "000000000000F03F000000000000FC3F00000000000002C0000000000000F8BF");
  EXPECT_EQ(reader.One("SELECT hex(substr(geom, 41, 9)) FROM lines_contours WHERE fid = 2"),
            "010200000005000000");
  EXPECT_EQ(reader.One("SELECT substr(geom, 50, 16) = substr(geom, 50 + 4 * 16, 16) FROM "
                       "lines_contours WHERE fid = 2"),
            "1");
  const std::string style = reader.One("SELECT styleQML FROM layer_styles");
  for (const char* part :
       {"<symbol type=\"line\"", "name=\"line_width_unit\" type=\"QString\" value=\"Pixel\"",
        "<Option name=\"outlineColor\" type=\"Map\">", "if(&quot;Index&quot; = 1, 3, 1)",
        "<layerGeometryType>1<"}) {
    EXPECT_NE(style.find(part), std::string::npos) << part << " not in " << style;
  }
}

// A write the limit on file size stops fails with the system's reason and
// the file's name; in a child, whose limit it is.
TEST(GeoPackageFailure, AWriteRefusedIsSaidInTheSystemsWords) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "big.gpkg";
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    GeoPackageFile file(path.string(), "shown/big.gpkg");
    RandomCells(20000).WriteTo(file.AddTable("big", TileKind::kAverage, kGrey));
    const std::string failure = file.Finish();
    const ssize_t written = write(told[1], failure.data(), failure.size());
    _exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
  }
  close(told[1]);
  std::string failure;
  char buffer[512];
  for (ssize_t got; (got = read(told[0], buffer, sizeof buffer)) > 0;) {
    failure.append(buffer, static_cast<std::size_t>(got));
  }
  close(told[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(failure, "Cannot write shown/big.gpkg: File too large");
}

// A merged request for `jobs`' tiles into NAME.gpkg in `folder`.
MergeRequest RequestFor(const std::string& name, const TemporaryFolder& folder,
                        const std::vector<const char*>& jobs) {
  MergeRequest request;
  request.name = name;
  request.folder = folder.Text();
  for (const char* job : jobs) request.jobs.emplace_back(*ReadTileName(job));
  return request;
}

// The forming of a job: `cells` in any grid, or the failure given.
ObjectForming FormingOf(const RandomCells& cells, std::string failure = {}) {
  return [&cells, failure](ObjectTarget& target, bool) {
    cells.WriteTo(target.SinkFor(GridDescription{}));
    return FormedObjects{failure, static_cast<int>(cells.indexes.size())};
  };
}

// Two squares of the average and one of the maximum, in that order, added
// from the last to the first on workers of their own, into a file whose
// name needs its quotes; the joined shapes of the tail after the rows.
TEST(MergedGeoPackageFile, HoldsATablePerKindWithTheJobsRowsInTheRunsOrderThenTheTail) {
  const TemporaryFolder folder;
  const std::string name = "my \"region\"";
  const RandomCells first(300);
  const RandomCells maximum(100);
  const RandomCells second(200);
  MergeRequest request = RequestFor(name, folder, {"E006N45.AVG", "E006N45.MAX", "E007N45.AVG"});
  request.tail = [&first](TileKind kind, ObjectSink& sink) -> std::uint64_t {
    if (kind != TileKind::kAverage) return 0;
    sink.UseLines(first.lines);
    sink.WriteCellObject(0, 1, 0, 7);
    return 1;
  };
  MergedGeoPackage merged(request, std::make_shared<ValueColours>(kGrey), {});
  const std::vector<const RandomCells*> jobs{&first, &maximum, &second};
  {
    std::vector<std::jthread> workers;
    for (std::size_t job = jobs.size(); job-- > 0;) {
      workers.emplace_back(
          [&, job] { EXPECT_EQ(merged.Add(job, FormingOf(*jobs[job])).failure, ""); });
    }
  }
  for (std::size_t job = 0; job < jobs.size(); ++job) EXPECT_TRUE(merged.EndTurn(job, true));
  const std::vector<MergedOutcome> outcomes = merged.Commit("", {});
  ASSERT_EQ(outcomes.size(), 2u);
  const std::string path = PathInDirectory(folder.Text(), name + ".gpkg");
  EXPECT_EQ(outcomes[0].names, path + ", table " + name + "a");
  EXPECT_EQ(outcomes[0].objects, 501u);
  EXPECT_EQ(outcomes[0].squares, 2u);
  EXPECT_EQ(outcomes[1].objects, 100u);
  EXPECT_TRUE(outcomes[0].Written() && outcomes[1].Written()) << outcomes[0].failure;
  EXPECT_EQ(FileNamesIn(folder.Path()), std::vector<std::string>{name + ".gpkg"});
  Reader reader(folder.Path() / (name + ".gpkg"));
  EXPECT_EQ(reader.Column("SELECT table_name FROM gpkg_contents WHERE data_type = 'features' "
                          "ORDER BY rowid"),
            (std::vector<std::string>{name + "a", name + "h"}));
  const std::string average = "\"my \"\"region\"\"a\"";
  // The rows of the first square, then those of the second, then the tail.
  std::vector<std::string> expected;
  for (const RandomCells* cells : {&first, &second}) {
    for (std::size_t cell = 0; cell < cells->indexes.size(); ++cell) {
      expected.push_back(std::to_string(cell % 3000));
    }
  }
  expected.emplace_back("7");
  EXPECT_EQ(reader.Column("SELECT Aver_alt FROM " + average + " ORDER BY fid"), expected);
  EXPECT_EQ(reader.One("SELECT count(*) FROM \"my \"\"region\"\"h\""), "100");
  EXPECT_EQ(reader.One("SELECT rtreecheck('rtree_my \"region\"a_geom')"), "ok");
  EXPECT_EQ(reader.One("SELECT count(*) FROM \"rtree_my \"\"region\"\"a_geom\""), "501");
  EXPECT_EQ(reader.One("SELECT count(*) FROM layer_styles WHERE useAsDefault = 1"), "2");
  EXPECT_EQ(reader.One("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "12");
}

// The file is one: a group that fails keeps every table out, and an
// earlier file of the name stands.
TEST(MergedGeoPackageFile, AGroupThatFailsKeepsTheWholeFileOut) {
  const TemporaryFolder folder;
  globetile::testing::WriteBytes(folder.Path() / "region.gpkg", "earlier");
  const RandomCells cells(50);
  MergedGeoPackage merged(RequestFor("region", folder, {"E006N45.AVG", "E006N45.MAX"}),
                          std::make_shared<ValueColours>(kGrey), {});
  EXPECT_EQ(merged.Add(0, FormingOf(cells)).failure, "");
  EXPECT_EQ(merged.Add(1, FormingOf(cells, "Cannot read E006N45.MAX")).failure,
            "Cannot read E006N45.MAX");
  const std::vector<MergedOutcome> outcomes = merged.Commit("", {});
  ASSERT_EQ(outcomes.size(), 2u);
  for (const MergedOutcome& outcome : outcomes) {
    EXPECT_EQ(outcome.failure, "Cannot read E006N45.MAX") << outcome.names;
  }
  EXPECT_EQ(globetile::testing::FileBytes(folder.Path() / "region.gpkg"), "earlier");
}

// A kind whose squares held no object leaves no table and nothing that
// names one, unless empty groups are kept; a file of no table at all is not
// written, and an earlier one stands.
TEST(MergedGeoPackageFile, AKindOfNoObjectLeavesNoTableUnlessEmptyOnesAreKept) {
  const RandomCells cells(40);
  const RandomCells none(0);
  const struct {
    const char* name;
    bool keepEmpty;
    std::vector<const RandomCells*> jobs;
    std::vector<std::string> tables;
  } cases[] = {
      {"OneEmpty", false, {&cells, &none}, {"regiona"}},
      {"OneEmptyKept", true, {&cells, &none}, {"regiona", "regionh"}},
      {"FirstEmpty", false, {&none, &cells}, {"regionh"}},
      {"AllEmpty", false, {&none, &none}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryFolder folder;
    globetile::testing::WriteBytes(folder.Path() / "region.gpkg", "earlier");
    MergeRequest request = RequestFor("region", folder, {"E006N45.AVG", "E006N45.MAX"});
    request.keepEmpty = c.keepEmpty;
    MergedGeoPackage merged(request, std::make_shared<ValueColours>(kGrey), {});
    for (std::size_t job = 0; job < c.jobs.size(); ++job) {
      EXPECT_EQ(merged.Add(job, FormingOf(*c.jobs[job])).failure, "");
    }
    const std::vector<MergedOutcome> outcomes = merged.Commit("", {});
    ASSERT_EQ(outcomes.size(), 2u);
    for (const MergedOutcome& outcome : outcomes) EXPECT_EQ(outcome.failure, "") << outcome.names;
    if (c.tables.empty()) {
      EXPECT_EQ(globetile::testing::FileBytes(folder.Path() / "region.gpkg"), "earlier");
      continue;
    }
    Reader reader(folder.Path() / "region.gpkg");
    const std::string features = " WHERE table_name != 'layer_styles' ORDER BY rowid";
    EXPECT_EQ(reader.Column("SELECT table_name FROM gpkg_contents" + features), c.tables);
    EXPECT_EQ(reader.Column("SELECT table_name FROM gpkg_geometry_columns" + features), c.tables);
    EXPECT_EQ(reader.Column("SELECT table_name FROM gpkg_extensions" + features), c.tables);
    EXPECT_EQ(reader.Column("SELECT f_table_name FROM layer_styles ORDER BY id"), c.tables);
    const std::vector<std::string> tables = reader.Column(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'trigger') AND name NOT LIKE "
        "'gpkg_%' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'layer_styles' AND name NOT "
        "LIKE 'rtree_%_geom_%' ORDER BY name");
    std::vector<std::string> expected;
    for (const std::string& table : c.tables) {
      expected.push_back(table);
      expected.push_back("rtree_" + table + "_geom");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(reader.One("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"),
              std::to_string(6 * c.tables.size()));
    for (std::size_t group = 0; group < outcomes.size(); ++group) {
      EXPECT_EQ(outcomes[group].empty, !c.keepEmpty && c.jobs[group] == &none);
    }
  }
}

TEST(MergedGeoPackageFile, NamesOfGeoPackagesOwnTablesAreRefusedInAnyCase) {
  for (const char* name : {"gpkg_region", "GPKG_x", "rtree_", "Rtree_region"}) {
    EXPECT_NE(MergedGeoPackage::NameProblem(name), "") << name;
  }
  for (const char* name : {"region", "gpkg", "my_rtree_", "rtree"}) {
    EXPECT_EQ(MergedGeoPackage::NameProblem(name), "") << name;
  }
}

TEST(MergedGeoPackageFile, AFolderThatCannotBeWrittenIsSaid) {
  const TemporaryFolder folder;
  MergeRequest request = RequestFor("region", folder, {"E006N45.AVG"});
  request.folder = (folder.Path() / "missing").string();
  MergedGeoPackage merged(request, std::make_shared<ValueColours>(kGrey), {});
  const RandomCells cells(5);
  const std::string failure = merged.Add(0, FormingOf(cells)).failure;
  EXPECT_EQ(failure.rfind("Cannot create a file in " + request.folder, 0), 0u) << failure;
  const std::vector<MergedOutcome> outcomes = merged.Commit("", {});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].failure, failure);
}

}  // namespace
}  // namespace globetile
