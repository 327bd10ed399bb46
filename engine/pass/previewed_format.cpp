/*
 * Wraps another output format so that a PNG of the same objects, its world file and its auxiliary
 * file come out with that format's files. Open lets the inner format open its output first, then
 * opens the three preview files, and only then has Begin join painter and inner sink in a tee.
 * Finish ends the inner output before the preview, and Commit hands the preview files down to the
 * inner output, to go in as one group.
 */
#include "engine/pass/previewed_format.h"

#include <optional>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/pending_output_file.h"
#include "engine/mif/cell_colour.h"
#include "engine/pass/merged_preview.h"
#include "engine/pass/object_tee.h"
#include "engine/preview/auxiliary_file.h"
#include "engine/preview/png_row_writer.h"
#include "engine/preview/preview_painter.h"
#include "engine/preview/world_file.h"
#include "engine/tile/grid_geometry.h"

namespace globetile {

namespace {

// Reads the number as 0xRRGGBB, each cast keeping the low 8 bits: 0xFF8000 gives red 255, green
// 128, blue 0.
Rgba RgbaOf(std::int32_t colour) {
  return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
          static_cast<std::uint8_t>(colour), 255};
}

// The other format's output and the two files of its preview, committed
// after it under the same lock.
class PendingPreviewed : public PendingOutput {
 public:
  PendingPreviewed(std::unique_ptr<PendingOutput> inner, const std::filesystem::path& pngPath,
                   const std::filesystem::path& worldPath)
      : inner_(std::move(inner)),
        png_(pngPath.string()),
        world_(worldPath.string()),
        auxiliary_(AuxiliaryFilePath(pngPath.string())) {}

  // "" once the files are open, else why the first that is not failed.
  std::string Failure() const {
    for (const PendingOutputFile* file : {&png_, &world_, &auxiliary_}) {
      if (!file->IsOpen()) return file->Error();
    }
    return {};
  }

  // Needs the three files open, and must run before Sink and Finish, which dereference the
  // optionals filled here. Each object is built after the one it refers to: the writer, the
  // painter that sends it rows, the tee that feeds the painter.
  void Begin(const GridDescription& grid, const ValueColours* palette) {
    writer_.emplace(png_.Output(), kPreviewPixelsPerDegree, kPreviewPixelsPerDegree);
    painter_.emplace(MakePreviewPainter(*writer_, grid, palette));
    tee_.emplace(inner_->Sink(), *painter_);
    // Neither this text nor the auxiliary one depends on the objects, so both are written before
    // the first object comes.
    world_.Output().Append(
        WorldFileText(grid.westLongitude, grid.northLatitude, kPreviewPixelsPerDegree));
    auxiliary_.Output().Append(AuxiliaryFileText());
  }

  ObjectSink& Sink() override { return *tee_; }

  std::string Finish() override {
    if (std::string failure = inner_->Finish(); !failure.empty()) return failure;
    // The painter ends before the writer that takes its rows, and the writer before the file that
    // takes its bytes; the first failure stops the rest.
    painter_->Finish();
    if (!writer_->Finish()) return writer_->Failure() + " " + png_.FinalPath();
    if (!png_.Finish()) return png_.Error();
    if (!world_.Finish()) return world_.Error();
    if (!auxiliary_.Finish()) return auxiliary_.Error();
    return {};
  }

  // The preview and the files that place it go in with the other format's
  // files, as one group.
  std::string Commit(KeptFolder* kept, KeptGroup& replaced,
                     const std::vector<PendingOutputFile*>& beside) override {
    // Pointers to this object's own members, so it must live until the inner Commit returns. Files
    // from a further wrapper outside this one follow in `beside`.
    std::vector<PendingOutputFile*> files{&png_, &world_, &auxiliary_};
    files.insert(files.end(), beside.begin(), beside.end());
    return inner_->Commit(kept, replaced, files);
  }

 private:
  std::unique_ptr<PendingOutput> inner_;
  PendingOutputFile png_;
  PendingOutputFile world_;
  PendingOutputFile auxiliary_;
  // Declared after the files and the inner output, so that these three, which refer to them, are
  // destroyed first.
  std::optional<PngRowWriter> writer_;
  std::optional<PreviewPainter> painter_;
  std::optional<ObjectTee> tee_;
};

}  // namespace

std::string BesideFile(const std::string& name, const char* extension) {
  // Cuts at the last dot: "a.b.mif" with ".png" gives "a.b.png". Without a dot rfind gives npos,
  // substr keeps the whole name and the extension is simply appended.
  return name.substr(0, name.rfind('.')) + extension;
}

std::string PictureLeftBeside(const std::string& firstFilePath) {
  const std::string picture = BesideFile(firstFilePath, ".png");
  if (!FinalNameTaken(picture)) return {};
  return picture +
         " was left as it stood and no longer shows the map beside it (--preview draws it anew)";
}

const ValueColours& CycleColours() {
  // Built once, at the first call, and kept until the program ends, so the reference returned
  // stays valid.
  static const ValueColours colours([](std::int16_t value) { return RgbaOf(CellColour(value)); });
  return colours;
}

const ValueColours& PreviewColours(const ValueColours* palette) {
  // The result refers to the caller's palette where there is one, and is valid only as long as
  // that palette lives.
  return palette ? *palette : CycleColours();
}

PreviewPainter MakePreviewPainter(PixelRows& out, const GridDescription& grid,
                                  const ValueColours* palette) {
  return PreviewPainter(out, PreviewColours(palette), grid.columns, grid.rows, grid.HoldsNodes());
}

PreviewedFormat::PreviewedFormat(std::shared_ptr<const OutputFormat> inner,
                                 std::shared_ptr<const ValueColours> palette)
    : inner_(std::move(inner)), palette_(std::move(palette)) {}

std::vector<std::string> PreviewedFormat::FileNames(const TileName& tile) const {
  return inner_->FileNames(tile);
}

std::unique_ptr<PendingOutput> PreviewedFormat::Open(const TileName& tile,
                                                     const GridDescription& grid,
                                                     const std::filesystem::path& folder,
                                                     std::string& failure) const {
  std::unique_ptr<PendingOutput> inner = inner_->Open(tile, grid, folder, failure);
  if (!inner) return nullptr;
  // Copied, because the list of names is a temporary; the inner format must name at least one
  // file.
  const std::string first = inner_->FileNames(tile).front();
  auto previewed = std::make_unique<PendingPreviewed>(
      std::move(inner), PathInFolder(folder, BesideFile(first, ".png")),
      PathInFolder(folder, BesideFile(first, ".pgw")));
  failure = previewed->Failure();
  // Returning here destroys the inner output along with the preview, uncommitted, so the tile gets
  // neither.
  if (!failure.empty()) return nullptr;
  previewed->Begin(grid, palette_.get());
  return previewed;
}

std::vector<std::string> PreviewedFormat::MergedFileNames(const std::string& name,
                                                          TileKind kind) const {
  return inner_->MergedFileNames(name, kind);
}

std::string PreviewedFormat::MergedPictureStem(const std::string& name, TileKind kind) const {
  return inner_->MergedPictureStem(name, kind);
}

std::unique_ptr<MergedOutput> PreviewedFormat::Merged(const MergeRequest& request) const {
  std::unique_ptr<MergedOutput> inner = inner_->Merged(request);
  if (!inner) return nullptr;
  return std::make_unique<MergedPreview>(std::move(inner), *inner_, request, palette_);
}

}  // namespace globetile
