#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/pending_output_file.h"
#include "engine/seams/grid_description.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/geo_box.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// What a merged output is made for: every job of a run, per kind, into one
// group of files named after `name`.
struct MergeRequest {
  std::string name;
  std::string folder;  // the destination, as the run names it
  // The run's jobs in its order, by the tile each converts; none for a job
  // that is not merged (one refused before it starts).
  std::vector<std::optional<TileName>> jobs;
  std::optional<GeoBox> box;  // what a picture of a group spans, where given
  bool keepEmpty = false;     // a group of no object is written too
  // A job waiting for its turn gives up once this says so; none: never.
  std::function<bool()> stopRequested;
  // Objects that go into a group of `kind` after every job's, once the run
  // is over (shapes joined across the squares' edges), written into `sink`;
  // returns how many. None: no such objects.
  std::function<std::uint64_t(TileKind kind, ObjectSink& sink)> tail;
};

// What one forming of a job's objects came to.
struct FormedObjects {
  std::string failure;  // "" once every object was formed
  int objectCount = 0;
};

// Where one forming of a job's objects goes: the sink for the grid its
// source reads them in, asked for once the source is open.
class ObjectTarget {
 public:
  virtual ~ObjectTarget() = default;
  virtual ObjectSink& SinkFor(const GridDescription& grid) = 0;
  // Once SinkFor was asked: where the job's picture alone is painted, where
  // one is; objects held back for the tail go there, so that the picture of
  // their square shows them.
  virtual ObjectSink* PictureSink() { return nullptr; }
};

// The target of a sink that takes objects in any grid.
class AnyGridTarget : public ObjectTarget {
 public:
  explicit AnyGridTarget(ObjectSink& sink) : sink_(sink) {}
  ObjectSink& SinkFor(const GridDescription& /*grid*/) override { return sink_; }

 private:
  ObjectSink& sink_;
};

// Forms a job's objects into the sink `target` gives, anew at each call: a
// merged output may form them more than once (a MIF pair of cells counts
// their bytes first, to claim their room). `kept` says that this forming's
// objects are the ones the output keeps, as a picture painted from them
// must know.
using ObjectForming = std::function<FormedObjects(ObjectTarget& target, bool kept)>;

// What became of one group at the end of the run.
struct MergedOutcome {
  std::string names;      // "maps/regiona.mif and maps/regiona.mid"
  std::string firstPath;  // of the group's first file
  std::size_t squares = 0;
  std::uint64_t objects = 0;
  std::string failure;  // why it was not written
  bool empty = false;   // not written, and no failure: it would hold no object
  bool plural = true;   // `names` names more than one thing: "were", not "was"
  bool Written() const { return failure.empty() && !empty; }
};

// Called for each group about to be committed, its own files finished:
// "" with the files to put in place beside them as one group (a picture
// and its world file) added to `files`, or why the group may not be
// committed.
using BesideGroup =
    std::function<std::string(TileKind kind, std::vector<PendingOutputFile*>& files)>;

// The files of many jobs of a run, one group per kind, each job's objects
// in the run's order whichever worker forms them, and every group put in
// place whole at the end or not at all. Every call but Commit may come from
// any worker; each merged job calls Add at most once, then EndTurn.
class MergedOutput {
 public:
  virtual ~MergedOutput() = default;

  virtual bool MergesAny() const = 0;
  virtual bool Merges(std::size_t job) const = 0;

  // What came of a job's Add.
  struct Added {
    std::string failure;   // "" once its objects are in their group
    bool stopped = false;  // the run was asked to stop before its turn came
  };

  // Puts the objects that `form` forms for job `job` into its group in its
  // turn, which comes once every earlier job of the group has ended its
  // own. A failure of `form` comes back as it is.
  virtual Added Add(std::size_t job, const ObjectForming& form) = 0;

  // Ends the turn of a job, for one that took it in no Add (it failed,
  // stopped or held nothing), waiting for it where it has not come: a job
  // `meantToAdd` leaves its group short. True once the job's turn has come,
  // now or in its Add; false where a stop came first or the job is not
  // merged.
  virtual bool EndTurn(std::size_t job, bool meantToAdd) = 0;

  // The group of `kind` cannot be whole: what is to go beside it failed.
  virtual void Fail(TileKind kind, std::string_view failure) = 0;

  // Once the run is over, commits each group that is whole, under the
  // folder's lock, with what `beside` adds to it, unless `runFailure` says
  // why none may be (an input it lacks, a damaged file) or a stop is
  // requested before the group's commit begins; a commit once begun is
  // finished whatever comes. A group of no object is not written unless the
  // request kept empty ones.
  virtual std::vector<MergedOutcome> Commit(const std::string& runFailure,
                                            const BesideGroup& beside) = 0;
};

}  // namespace globetile
