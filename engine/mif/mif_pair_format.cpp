/*
 * Writes a single tile as a .mif and .mid, and names the files of single and merged pairs. Open
 * creates both files and writes the header; the caller then puts objects into the sink, calls
 * Finish and last Commit. Palette and layer are fixed when the format is made and passed on to
 * every pair.
 */
#include "engine/mif/mif_pair_format.h"

#include <optional>

#include "engine/files/directory_text.h"
#include "engine/files/file_error.h"
#include "engine/files/pair_commit.h"
#include "engine/files/pending_output_file.h"
#include "engine/mif/merged_mif_pairs.h"
#include "engine/mif/mif_writer.h"
#include "engine/mif/output_names.h"

namespace globetile {

namespace {

// The .mid is created only once the .mif is, and the writer only once both
// are: a pair that cannot be begun leaves nothing behind.
class PendingPair : public PendingOutput {
 public:
  PendingPair(const std::filesystem::path& folder, const OutputNames& names,
              std::shared_ptr<const ValueColours> palette)
      : mif_(PathInFolder(folder, names.mifFileName)), palette_(std::move(palette)) {
    // Leaves mid_ empty, which is why Failure must look at the .mif before it touches the .mid.
    if (!mif_.IsOpen()) return;
    mid_.emplace(PathInFolder(folder, names.midFileName));
    if (mid_->IsOpen()) writer_.emplace(mif_.Output(), mid_->Output(), palette_.get());
  }

  // "" once both files are open, else why the first that is not failed.
  std::string Failure() const {
    if (!mif_.IsOpen()) return mif_.Error();
    if (!mid_->IsOpen()) return mid_->Error();
    return {};
  }

  // Only after Failure gave "": until then there may be no writer.
  void BeginWith(TileKind kind, const ObjectLayer* layer) { writer_->WriteMifHeader(kind, layer); }

  ObjectSink& Sink() override { return *writer_; }

  // The header's first line is mended once every object is written.
  std::string Finish() override {
    // Flushed first, or a header still in the buffer could later be written over the mended line.
    if (writer_->NeedsVersion450() && mif_.Output().Flush()) {
      const std::string_view line = MifMidWriter::VersionLineFor450();
      if (const int errorNumber = mif_.WriteAt(line, 0); errorNumber != 0) {
        return FileErrorText("Cannot write", mif_.FinalPath(), errorNumber);
      }
    }
    if (!mif_.Finish()) return mif_.Error();
    if (!mid_->Finish()) return mid_->Error();
    return {};
  }

  std::string Commit(KeptFolder* kept, KeptGroup& replaced,
                     const std::vector<PendingOutputFile*>& beside) override {
    return CommitPair(mif_, *mid_, beside, kept, replaced);
  }

 private:
  PendingOutputFile mif_;
  std::optional<PendingOutputFile> mid_;
  std::shared_ptr<const ValueColours> palette_;  // held while the writer uses it
  // Declared last, so destroyed first: it refers to the two files and the palette above it.
  std::optional<MifMidWriter> writer_;
};

std::vector<std::string> InReportOrder(OutputNames names) {
  return {std::move(names.mifFileName), std::move(names.midFileName)};
}

}  // namespace

OutputNames PairNames(const TileName& tile, const ObjectLayer* layer) {
  return WithLayerSuffix(DeriveOutputNames(tile.fileName), layer);
}

std::vector<std::string> MifPairFormat::FileNames(const TileName& tile) const {
  return InReportOrder(PairNames(tile, layer_));
}

std::unique_ptr<PendingOutput> MifPairFormat::Open(const TileName& tile, const GridDescription&,
                                                   const std::filesystem::path& folder,
                                                   std::string& failure) const {
  auto pair = std::make_unique<PendingPair>(folder, PairNames(tile, layer_), palette_);
  failure = pair->Failure();
  // The pair goes here, before any header is written.
  if (!failure.empty()) return nullptr;
  pair->BeginWith(tile.kind, layer_);
  return pair;
}

std::vector<std::string> MifPairFormat::MergedFileNames(const std::string& name,
                                                        TileKind kind) const {
  return InReportOrder(WithLayerSuffix(MergedOutputNames(name, kind), layer_));
}

std::unique_ptr<MergedOutput> MifPairFormat::Merged(const MergeRequest& request) const {
  // Takes the same layer as Open, so that merged and single pairs agree in names and columns.
  return std::make_unique<MergedMifPairs>(request, palette_, layer_);
}

const OutputFormat& MifPair() {
  // Made on the first call and shared from then on, with neither palette nor layer: cells in the
  // five-colour cycle.
  static const MifPairFormat format;
  return format;
}

}  // namespace globetile
