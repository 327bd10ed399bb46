/*
 * Wraps another merged output so that each group of squares also yields a picture. The constructor
 * opens a PNG, a world file and an auxiliary file per group; Add slips a painter between the
 * forming of a square and the inner output, and EndTurn tells the picture that the square is
 * settled. Commit finishes the pictures inside the inner output's own commit and hands their files
 * over there. Failures are reported to the inner output under the group's kind.
 */
#include "engine/pass/merged_preview.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/out_of_memory.h"
#include "engine/pass/object_tee.h"
#include "engine/pass/previewed_format.h"
#include "engine/preview/auxiliary_file.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/world_file.h"
#include "engine/tile/grid_window.h"

namespace globetile {

// The order of the steps matters: Start reads `squares_` for the box and `kinds_` to report a
// failure, so both are filled before the loop that calls it.
MergedPreview::MergedPreview(std::unique_ptr<MergedOutput> inner, const OutputFormat& innerFormat,
                             const MergeRequest& request,
                             std::shared_ptr<const ValueColours> palette)
    : inner_(std::move(inner)), palette_(std::move(palette)) {
  KindGroups groups(request.jobs);
  kinds_ = std::move(groups.kinds);
  groupOf_ = std::move(groups.groupOf);
  squares_.reserve(request.jobs.size());
  for (const std::optional<TileName>& job : request.jobs) {
    // A job without a tile name still gets an entry, which keeps the vector indexed by job number.
    squares_.push_back(job ? job->square : Square{});
  }
  pictures_.resize(kinds_.size());
  for (std::size_t group = 0; group < kinds_.size(); ++group) {
    const std::string stem = innerFormat.MergedPictureStem(request.name, kinds_[group]);
    Start(group, groups.jobsOf[group], PathInDirectory(request.folder, stem), request.box);
  }
}

// The picture spans the box of the group's squares, or the request's box
// rounded out to whole pixels.
void MergedPreview::Start(std::size_t group, const std::vector<std::size_t>& jobs,
                          const std::string& stemPath, const std::optional<GeoBox>& box) {
  Picture& picture = pictures_[group];
  const std::string pngPath = stemPath + ".png";
  picture.png = std::make_unique<PendingOutputFile>(pngPath);
  picture.world = std::make_unique<PendingOutputFile>(stemPath + ".pgw");
  picture.auxiliary = std::make_unique<PendingOutputFile>(AuxiliaryFilePath(pngPath));
  // Returning here leaves `picture.picture` null, and Add and SquareDone take that as a group
  // without a picture: the squares still go to the inner output, unpainted.
  for (const auto* file : {&picture.png, &picture.world, &picture.auxiliary}) {
    if (!(*file)->IsOpen()) {
      inner_->Fail(kinds_[group], (*file)->Error());
      return;
    }
  }
  // The extremes start reversed so that the first square replaces them. A square is named by its
  // south-west corner, hence the + 1: squares at longitudes 6 and 7 and latitude 45 give west 6,
  // east 8, south 45, north 46.
  int west = 180, south = 90, east = -180, north = -90;
  std::map<int, std::size_t> squaresPerBand;
  for (const std::size_t job : jobs) {
    const Square square = squares_[job];
    west = std::min(west, square.longitude);
    east = std::max(east, square.longitude + 1);
    south = std::min(south, square.latitude);
    north = std::max(north, square.latitude + 1);
    // Counted by the same latitude that SquareDone later reports, once for each square whose turn
    // came.
    ++squaresPerBand[square.latitude];
  }
  const int pixels = kPreviewPixelsPerDegree;
  const CellBox cells = box ? GlobeCellsOf(*box)
                            : CellBox{west * pixels, south * pixels, east * pixels, north * pixels};
  picture.picture = std::make_unique<MergedPicture>(picture.png->Output(), cells, squaresPerBand,
                                                    PreviewColours(palette_.get()));
  // Taken back from the whole pixels, not from the box, so that the corner is the one the picture
  // really has after rounding. The cast keeps the fraction of a degree that an integer division
  // would drop.
  picture.world->Output().Append(WorldFileText(cells.west / static_cast<double>(pixels),
                                               cells.north / static_cast<double>(pixels), pixels));
  picture.auxiliary->Output().Append(AuxiliaryFileText());
}

namespace {

// The target of a kept forming with a picture: its objects go to the
// square's rows of the picture too, painted in the grid the source reads
// them in, in rows made only then.
class PaintingTarget : public ObjectTarget {
 public:
  PaintingTarget(ObjectTarget& inner, MergedPicture& picture, Square square,
                 const ValueColours* palette)
      : inner_(inner), picture_(picture), square_(square), palette_(palette) {}

  ObjectSink& SinkFor(const GridDescription& grid) override {
    ObjectSink& sink = inner_.SinkFor(grid);
    // Rows and painter are made at the first call only and serve later calls too, in the grid of
    // that first call. The tee is made anew each time because the inner sink may differ, which
    // ends the sink returned before.
    if (!painter_) {
      rows_ = picture_.RowsOf(square_.longitude, square_.latitude);
      painter_.emplace(MakePreviewPainter(*rows_, grid, palette_));
    }
    both_.emplace(sink, *painter_);
    return *both_;
  }

  // Null until SinkFor has been called, since there is no painter before that.
  ObjectSink* PictureSink() override { return painter_ ? &*painter_ : nullptr; }

  // The painter's last rows go to the picture.
  void Finish() {
    if (painter_) painter_->Finish();
  }

 private:
  ObjectTarget& inner_;
  MergedPicture& picture_;
  Square square_;
  const ValueColours* palette_;
  // Declared before the painter that writes into them, so that they are destroyed after it; the
  // tee, which refers to the painter, goes first.
  std::unique_ptr<PixelRows> rows_;
  std::optional<PreviewPainter> painter_;
  std::optional<ObjectTee> both_;
};

}  // namespace

// The inner output decides whether a square is kept, so the painter can only be put in from within
// its callback. A forming that is not kept passes straight through and leaves no mark on the
// picture.
MergedOutput::Added MergedPreview::Add(std::size_t job, const ObjectForming& form) {
  MergedPicture* picture = pictures_[groupOf_[job]].picture.get();
  if (!picture) return inner_->Add(job, form);
  const Square square = squares_[job];
  return inner_->Add(job, [&](ObjectTarget& target, bool kept) {
    if (!kept) return form(target, kept);
    PaintingTarget painting(target, *picture, square, palette_.get());
    const FormedObjects formed = form(painting, kept);
    // Must follow the forming, when no more objects come, and precede the return, because
    // `painting` and its rows end with this scope.
    painting.Finish();
    return formed;
  });
}

// Every square whose turn came settles its part of the picture once, added
// or not.
bool MergedPreview::EndTurn(std::size_t job, bool meantToAdd) {
  const bool came = inner_->EndTurn(job, meantToAdd);
  if (came) SquareDone(job);
  return came;
}

// A picture that found no memory to settle a square in fails its group.
void MergedPreview::SquareDone(std::size_t job) {
  const std::size_t group = groupOf_[job];
  MergedPicture* picture = pictures_[group].picture.get();
  if (!picture) return;
  // Caught here so that a lack of memory costs this group alone and does not end the whole run.
  try {
    picture->SquareDone(squares_[job].latitude);
  } catch (const std::bad_alloc&) {
    inner_->Fail(kinds_[group], kOutOfMemory);
  }
}

void MergedPreview::Fail(TileKind kind, std::string_view failure) { inner_->Fail(kind, failure); }

// The inner output calls back with a group's kind and file list. The picture's files join the list
// first, and the caller's `beside` runs only if they succeeded; a text that is not empty means
// failure.
std::vector<MergedOutcome> MergedPreview::Commit(const std::string& runFailure,
                                                 const BesideGroup& beside) {
  return inner_->Commit(runFailure, [&](TileKind kind, std::vector<PendingOutputFile*>& files) {
    std::string failure = Finish(pictures_[GroupOfKind(kinds_, kind)], files);
    if (failure.empty() && beside) failure = beside(kind, files);
    return failure;
  });
}

// The picture ends before its files because it writes through the PNG's buffer, which must be
// complete when the file is finished. The list receives plain pointers; the files stay owned by
// `pictures_`, so this object must outlive their use.
std::string MergedPreview::Finish(Picture& picture, std::vector<PendingOutputFile*>& files) {
  if (!picture.picture->Finish())
    return picture.picture->Failure() + " " + picture.png->FinalPath();
  for (PendingOutputFile* file :
       {picture.png.get(), picture.world.get(), picture.auxiliary.get()}) {
    if (!file->Finish()) return file->Error();
    files.push_back(file);
  }
  return {};
}

}  // namespace globetile
