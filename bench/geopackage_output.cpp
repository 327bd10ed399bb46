// What a GeoPackage costs, side by side in one run, on a 10 x 10 degree box
// of a synthetic GLOBE 1.0 file (g10g, E000N40 to E009N49), fused:
// - the merged GeoPackage written by the engine's writer straight from the
//   squares' tiles (one writer, the squares in order, as a merged run would
//   write it), against ogr2ogr -f GPKG from the merged MIF pair of the same
//   squares, with the peak memory of each;
// - the writer's rows against a bare loop of SQLite inserting the same rows
//   (their blobs made beforehand) with one prepared statement in one
//   transaction, the floor of one connection;
// - the R-tree bulk-loaded from the envelopes against the same envelopes
//   inserted into SQLite's R-tree module row by row, in one transaction;
// - per square, globetile-convert --format gpkg against the pairs;
// - merged contour lines (--contours, every 100 m): globetile-convert into
//   one GeoPackage against the merged MIF pair, and ogr2ogr -f GPKG of that
//   pair against the GeoPackage.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "engine/files/little_endian.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/gpkg/geopackage_file.h"
#include "engine/gpkg/merged_geopackage.h"
#include "engine/pass/grid_conversion.h"
#include "engine/pass/previewed_format.h"
#include "engine/tile/tile_reader.h"
#include "synthetic_terrain.h"

namespace {

using namespace globetile;
using namespace globetile::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 3;
// Must match the --fuse given to globetile-convert below, or the work done in this process and the
// tool's would not be the same objects.
const ConversionOptions kFused{.fuseEqualCells = true};

// Writes the whole file row by row through one reused buffer, least significant byte first
// whatever the host's byte order.
fs::path WriteGlobe10File(const fs::path& folder, const char* name) {
  const Globe10FileName file = ReadGlobe10FileName(name).name;
  const Terrain terrain(file);
  const fs::path path = folder / name;
  std::ofstream out(path, std::ios::binary);
  std::vector<std::int16_t> values(kGlobe10Columns);
  for (int row = 0; row < file.rowCount; ++row) {
    terrain.FillRow(row, values);
    const std::string bytes = LittleEndianBytes(values);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Stream errors stick, so one check after the last row covers all the writes; the flush brings
  // out a failure still hidden in the buffer.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::vector<fs::path> TilesIn(const fs::path& folder) {
  std::vector<fs::path> tiles;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    tiles.push_back(entry.path());
  }
  // A directory is listed in no set order. Sorting gives the tiles the same order in each run, and
  // that order decides the job numbers and the rows of the merged output.
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

// Converts each tile into the sink `sinkOf` gives for it, in order.
void ConvertTiles(const std::vector<fs::path>& tiles,
                  const std::function<ObjectSink&(const TileName&)>& sinkOf) {
  for (const fs::path& path : tiles) {
    const TileName tile = *ReadTileName(path.filename().string());
    TileReader reader(path.string(), GridOf(tile));
    ConvertGrid(reader, kFused, sinkOf(tile));
  }
}

// The merged GeoPackage of the tiles, in this process, each added in its
// turn as a run's jobs are.
std::string WriteMerged(const std::vector<fs::path>& tiles, const fs::path& folder) {
  // Returns an empty string on success, otherwise the text of the first failure. Jobs are numbered
  // by their place in the sorted tiles, so request.jobs[n] and tiles[n] must stay the same square.
  MergeRequest request;
  request.name = "box";
  request.folder = folder.string();
  for (const fs::path& path : tiles)
    request.jobs.emplace_back(*ReadTileName(path.filename().string()));
  // This form of shared_ptr points at the colours but owns nothing, so no one deletes what
  // CycleColours returns a reference to. The colours must therefore outlive the merged file.
  MergedGeoPackage merged(
      request, std::shared_ptr<const ValueColours>(std::shared_ptr<void>(), &CycleColours()), {});
  for (std::size_t job = 0; job < tiles.size(); ++job) {
    // The callback opens the tile only when its turn comes and converts it straight into the
    // target's sink, so this function never holds a tile's objects itself.
    const MergedOutput::Added added = merged.Add(job, [&](ObjectTarget& target, bool) {
      const TileName& tile = *request.jobs[job];
      TileReader reader(tiles[job].string(), GridOf(tile));
      return FormedObjects{"", ConvertGrid(reader, kFused, target.SinkFor(GridOf(tile)))};
    });
    // Gives up at the first square that fails, before Commit is called.
    if (!added.failure.empty()) return added.failure;
  }
  return merged.Commit("", {}).front().failure;
}

// `work` in a child process, timed, with its peak memory.
ChildRun RunInChild(const std::function<bool()>& work) {
  // Forks without starting another program, so the child begins as a copy of this process and what
  // is already in memory can count towards its peak. Keep large data out of the parent until these
  // runs are done. cpuSeconds stays 0 here.
  ChildRun run;
  const auto start = Clock::now();
  const pid_t child = fork();
  // Turns the result of the work into an exit status, the only thing handed back besides files.
  // _exit stops the child from going on with the benchmark or flushing the parent's buffered
  // output again.
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
  }
  run.seconds = SecondsSince(start);
  run.peakResidentKiB = usage.ru_maxrss;
  return run;
}

// Throwing ends the benchmark, so the time of a run that failed never gets into a median.
ChildRun Checked(const ChildRun& run, const char* what) {
  if (run.exitStatus != 0) throw std::runtime_error(std::string(what) + " failed");
  return run;
}

// The objects of the tiles as rows: each tile's lines and objects, as the
// sink takes them, and their envelopes and blobs made once for the loops.
struct Rows : ObjectSink {
  // Places in the line tables of the cell's own tile, not degrees; they mean nothing without the
  // entry of `lines` at the same tile index.
  struct Cell {
    int west, east, north;
    std::int16_t value;
  };
  std::vector<GridLines> lines;          // a tile's
  std::vector<std::vector<Cell>> cells;  // a tile's
  // boxes, values and blobs run in step across all tiles: entry n of each belongs to the same
  // object, and its blob starts at n * kBlobSize, so object 2 starts at byte 266. A blob of
  // another length would shift every later one.
  std::vector<GeoBox> boxes;
  std::vector<std::int16_t> values;
  std::vector<std::uint8_t> blobs;  // one after another, each kBlobSize long
  GeometryBlob blob;
  static constexpr std::size_t kBlobSize = 133;

  // Starts a new tile. It has to come before the tile's first cell, because WriteCellObject looks
  // up its coordinates in the last lines given and adds to the last list of cells.
  void UseLines(const GridLines& given) override {
    lines.push_back(given);
    cells.emplace_back();
  }
  void WriteCellObject(int west, int east, int north, std::int16_t value) override {
    const auto at = [](int index) { return static_cast<std::size_t>(index); };
    const GridLines& own = lines.back();
    cells.back().push_back({west, east, north, value});
    // An object is one row high, from line `north` to the one after it, and may span several
    // columns. West 2, east 5 and north 3 give longitudes 2 to 5 and latitudes 4 (south) to 3
    // (north).
    boxes.push_back({.west = own.longitudes[at(west)],
                     .south = own.latitudes[at(north + 1)],
                     .east = own.longitudes[at(east)],
                     .north = own.latitudes[at(north)]});
    values.push_back(value);
    // The span owns no bytes, so they are copied out before the next object uses the same `blob`.
    const std::span<const std::uint8_t> bytes = blob.Rectangle(boxes.back());
    blobs.insert(blobs.end(), bytes.begin(), bytes.end());
  }
  // The bench converts cells alone.
  void WriteNodeObject(int, int, std::int16_t) override {}
  void WritePolygonObject(const ShapeObject&) override {}
  void WriteLineObject(const LineObject&) override {}
};

sqlite3* NewDatabase(const fs::path& path) {
  // The loops use the same path in each repetition, and CREATE TABLE would fail on a table left
  // from the last one.
  fs::remove(path);
  sqlite3* database = nullptr;
  sqlite3_open(path.c_str(), &database);
  // Without journal or syncing a crash could ruin the file, which does not matter for scratch data
  // and keeps disk waits out of the floor. The journal mode has to be set before BEGIN, as it
  // cannot change inside a transaction. The negative cache size counts KiB, so 8 MiB. The
  // transaction stays open until Finish commits it.
  sqlite3_exec(database,
               "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = "
               "EXCLUSIVE; PRAGMA cache_size = -8192; BEGIN",
               nullptr, nullptr, nullptr);
  return database;
}

void Finish(sqlite3* database) {
  if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(database));
  }
  sqlite3_close(database);
}

// The floor: the same rows through one prepared statement.
double BareLoop(const Rows& rows, const fs::path& path) {
  sqlite3* database = NewDatabase(path);
  sqlite3_exec(database,
               "CREATE TABLE box (fid INTEGER PRIMARY KEY NOT NULL, geom POLYGON, Aver_alt "
               "MEDIUMINT, Colour MEDIUMINT)",
               nullptr, nullptr, nullptr);
  // The table exists before the clock starts; the time covers preparing the statement, all rows,
  // the commit and the close.
  const auto start = Clock::now();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO box VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
  for (std::size_t row = 0; row < rows.values.size(); ++row) {
    // Ids count up from 1, so SQLite adds each row at the end of the table instead of searching
    // for its place.
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(row + 1));
    // SQLITE_STATIC makes SQLite read the blob where it lies instead of copying it, so rows.blobs
    // must not change or move while the statement is in use.
    sqlite3_bind_blob(insert, 2, rows.blobs.data() + row * Rows::kBlobSize, Rows::kBlobSize,
                      SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, rows.values[row]);
    // One fixed colour for every row keeps the choice of a colour out of the floor.
    sqlite3_bind_int(insert, 4, 65535);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Finish(database);
  return SecondsSince(start);
}

// The writer's rows alone (its table made first, its index after).
double WriterRows(const Rows& rows, const fs::path& path, double& indexSeconds) {
  fs::remove(path);
  GeoPackageFile file(path.string(), path.string());
  LayerTable& table = file.AddTable("box", TileKind::kAverage, CycleColours());
  const auto start = Clock::now();
  for (std::size_t tile = 0; tile < rows.lines.size(); ++tile) {
    // Replays the recorded tile in the order the conversion gave it: the lines first, since the
    // cells that follow are places in them.
    table.UseLines(rows.lines[tile]);
    for (const Rows::Cell& cell : rows.cells[tile]) {
      table.WriteCellObject(cell.west, cell.east, cell.north, cell.value);
    }
  }
  const double rowSeconds = SecondsSince(start);
  const auto index = Clock::now();
  // Finish is timed apart from the rows, and its time goes back through indexSeconds; an error
  // text from it ends the benchmark.
  if (!file.Finish().empty()) throw std::runtime_error(file.Failure());
  indexSeconds = SecondsSince(index);
  return rowSeconds;
}

double RtreeRowByRow(const Rows& rows, const fs::path& path) {
  sqlite3* database = NewDatabase(path);
  sqlite3_exec(database, "CREATE VIRTUAL TABLE r USING rtree(id, minx, maxx, miny, maxy)", nullptr,
               nullptr, nullptr);
  const auto start = Clock::now();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT INTO r VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (std::size_t row = 0; row < rows.boxes.size(); ++row) {
    const GeoBox& box = rows.boxes[row];
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(row + 1));
    // The module's columns pair the two limits of each axis, so the order is west, east, south,
    // north, unlike GeoBox, which goes west, south, east, north.
    sqlite3_bind_double(insert, 2, box.west);
    sqlite3_bind_double(insert, 3, box.east);
    sqlite3_bind_double(insert, 4, box.south);
    sqlite3_bind_double(insert, 5, box.north);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Finish(database);
  return SecondsSince(start);
}

double RtreeBulk(const Rows& rows, const fs::path& path) {
  fs::remove(path);
  SqliteDatabase database(path.string(), path.string());
  // The transaction and the empty table are made before the clock starts, as in RtreeRowByRow, so
  // both times cover filling the index, the commit and the close.
  database.Execute("BEGIN; CREATE VIRTUAL TABLE r USING rtree(id, minx, maxx, miny, maxy)");
  const auto start = Clock::now();
  // Gathering the boxes is part of the measured time, since the load cannot begin without them.
  // They are moved into the load and must not be used afterwards.
  RtreeBoxes boxes;
  for (const GeoBox& box : rows.boxes) boxes.Add(box);
  if (!BulkLoadRtree(database, "r", std::move(boxes)) || !database.Execute("COMMIT")) {
    throw std::runtime_error(database.Failure());
  }
  database.Close();
  return SecondsSince(start);
}

std::int64_t RowCount(const fs::path& path, const std::string& table) {
  sqlite3* database = nullptr;
  sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* count = nullptr;
  // SQLite cannot bind a table name, so it becomes part of the SQL text and must be a valid name
  // as it stands. When no row comes back, the count is -1.
  sqlite3_prepare_v2(database, ("SELECT count(*) FROM " + table).c_str(), -1, &count, nullptr);
  const std::int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(database);
  return rows;
}

// The factor compares times, not speeds: a median of 3 s against a base of 2 s prints 1.50 x, so
// above 1 is slower than the base. Both lists need at least one time.
void Print(const char* label, const std::vector<double>& seconds, const std::vector<double>& base,
           const char* baseLabel) {
  std::printf("  %-34s %7.3f s  %6.2f x %s\n", label, Median(seconds),
              Median(seconds) / Median(base), baseLabel);
}

}  // namespace

int main(int argc, char** argv) {
  const BenchArguments arguments = ParseBenchArguments(argc, argv);
  const ScratchFolder scratch(arguments.scratchParent);
  const fs::path tiles = scratch.Subfolder("tiles");
  {
    const fs::path file = WriteGlobe10File(scratch.Path(), "g10g");
    Checked(RunChild({GLOBETILE_CUT_PATH, "-q", "--keep-empty", "--squares", "E000N40:E009N49",
                      "-o", tiles.string(), file.string()}),
            "globetile-cut");
    // Only the cutter needs the raw file; from here on everything reads the tiles.
    fs::remove(file);
  }
  // Takes every entry as a tile, so nothing else may be written into this folder.
  const std::vector<fs::path> tileFiles = TilesIn(tiles);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const fs::path out = scratch.Path() / "out";

  std::vector<double> mergedMif, ogr, merged, squaresMif, squaresGpkg;
  std::vector<double> contoursMif, contoursGpkg, contoursOgr;
  long ogrPeak = 0, mergedPeak = 0, squaresPeak = 0, contoursPeak = 0;
  // Each repetition runs every variant once, so a slow spell of the machine is spread over them
  // instead of falling on a single one.
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    fs::remove_all(out);
    fs::create_directory(out);
    mergedMif.push_back(Checked(RunChild({GLOBETILE_CONVERT_PATH, "-q", "--fuse", "--merge", "box",
                                          "-o", out.string(), tiles.string()}),
                                "merged MIF")
                            .seconds);
    // Reads the merged pair that the run just before left in `out`, so the two must stay in this
    // order with no clearing between them.
    const ChildRun converted =
        Checked(RunChild({"ogr2ogr", "-f", "GPKG", (out / "ogr.gpkg").string(),
                          (out / "boxa.mif").string()}),
                "ogr2ogr");
    ogr.push_back(converted.seconds);
    ogrPeak = std::max(ogrPeak, converted.peakResidentKiB);
    const ChildRun written = Checked(
        RunInChild([&] { return WriteMerged(tileFiles, out).empty(); }), "the merged writer");
    merged.push_back(written.seconds);
    mergedPeak = std::max(mergedPeak, written.peakResidentKiB);
    fs::remove_all(out);
    fs::create_directory(out);
    const std::vector<std::string> perSquare{GLOBETILE_CONVERT_PATH, "-q", "--fuse",    "-j",
                                             std::to_string(cores),  "-o", out.string()};
    std::vector<std::string> mif = perSquare;
    mif.push_back(tiles.string());
    squaresMif.push_back(Checked(RunChild(mif), "pairs").seconds);
    std::vector<std::string> gpkg = perSquare;
    gpkg.insert(gpkg.end(), {"--format", "gpkg", tiles.string()});
    const ChildRun squares = Checked(RunChild(gpkg), "GeoPackages");
    squaresGpkg.push_back(squares.seconds);
    squaresPeak = std::max(squaresPeak, squares.peakResidentKiB);
    fs::remove_all(out);
    fs::create_directory(out);
    const std::vector<std::string> contours{
        GLOBETILE_CONVERT_PATH, "-q",          "--contours", "--merge", "box", "-o",
        out.string(),           tiles.string()};
    contoursMif.push_back(Checked(RunChild(contours), "merged contours, MIF").seconds);
    std::vector<std::string> contoursInGpkg = contours;
    // Goes in before the last word, the tile folder, so that the options stay ahead of the input.
    contoursInGpkg.insert(contoursInGpkg.end() - 1, {"--format", "gpkg"});
    const ChildRun lines = Checked(RunChild(contoursInGpkg), "merged contours, GeoPackage");
    contoursGpkg.push_back(lines.seconds);
    contoursPeak = std::max(contoursPeak, lines.peakResidentKiB);
    // Converts the MIF pair of the first contour run. Both contour runs write into the same
    // folder, which is not cleared between them.
    contoursOgr.push_back(Checked(RunChild({"ogr2ogr", "-f", "GPKG", (out / "ogr.gpkg").string(),
                                            (out / "boxa-contours.mif").string()}),
                                  "ogr2ogr of the contours")
                              .seconds);
  }

  // The last repetition leaves `out` as it is, so box.gpkg from its contour run is still there to
  // count.
  const std::int64_t lineCount = RowCount(out / "box.gpkg", "boxa_contours");
  // Filled only now, after the last forked run, so that these large lists do not weigh on the
  // merged writer's peak memory. One sink takes all tiles in order, and each loop below works on
  // the same rows.
  Rows rows;
  ConvertTiles(tileFiles, [&](const TileName&) -> ObjectSink& { return rows; });
  std::vector<double> bare, writer, index, rowByRow, bulk;
  for (int repetition = 0; repetition < kRepetitions; ++repetition) {
    bare.push_back(BareLoop(rows, out / "bare.gpkg"));
    double indexSeconds = 0;
    writer.push_back(WriterRows(rows, out / "writer.gpkg", indexSeconds));
    index.push_back(indexSeconds);
    rowByRow.push_back(RtreeRowByRow(rows, out / "rtree.sqlite"));
    bulk.push_back(RtreeBulk(rows, out / "bulk.sqlite"));
  }
  fs::remove_all(out);

  std::printf("%zu squares of g10g (E000N40:E009N49), --fuse, %zu objects; medians of %d:\n",
              tileFiles.size(), rows.values.size(), kRepetitions);
  Print("merged MIF (globetile-convert)", mergedMif, mergedMif, "itself");
  Print("ogr2ogr -f GPKG of the merged MIF", ogr, merged, "the merged GeoPackage writer");
  Print("merged GeoPackage writer", merged, mergedMif, "the merged MIF");
  std::printf("  peak memory: ogr2ogr %.1f MB, the merged writer %.1f MB, per square %.1f MB\n",
              static_cast<double>(ogrPeak) / 1024, static_cast<double>(mergedPeak) / 1024,
              static_cast<double>(squaresPeak) / 1024);
  Print("rows of a bare SQLite loop", bare, bare, "itself");
  Print("rows of the writer", writer, bare, "the bare loop");
  // A rate is the inverse of a time, so the bare loop's time stands on top: 2 s for it and 2.5 s
  // for the writer print 80 %.
  std::printf("  the writer's rate: %.0f %% of the bare loop's\n",
              100 * Median(bare) / Median(writer));
  Print("R-tree inserted row by row", rowByRow, bulk, "the bulk load");
  Print("R-tree bulk-loaded", bulk, bulk, "itself");
  Print("the writer's index, extent, style", index, bulk, "the bulk load");
  // The joined label is a temporary that lives until Print returns, so its c_str() stays valid for
  // the call.
  Print(("per square, pairs, -j " + std::to_string(cores)).c_str(), squaresMif, squaresMif,
        "itself");
  Print("per square, --format gpkg", squaresGpkg, squaresMif, "the pairs");
  std::printf("  merged contours: %lld lines every 100 m\n", static_cast<long long>(lineCount));
  Print("merged contours, MIF", contoursMif, contoursMif, "itself");
  Print("merged contours, --format gpkg", contoursGpkg, contoursMif, "the MIF");
  Print("ogr2ogr -f GPKG of contours' MIF", contoursOgr, contoursGpkg, "the GeoPackage");
  std::printf("  peak memory: merged contours into a GeoPackage %.1f MB\n",
              static_cast<double>(contoursPeak) / 1024);
  return 0;
}
