#include "cli/job_work.h"

#include <vector>

#include "engine/common/directory_text.h"
#include "engine/globe10/square_cut.h"
#include "engine/globe10/square_grid_source.h"
#include "engine/pass/conversion_pass.h"
#include "engine/tile/tile_writer.h"

namespace globetile::cli {

namespace {

TileOutcome Failed(std::string failure) {
  TileOutcome outcome;
  outcome.failure = std::move(failure);
  return outcome;
}

TileOutcome FromReport(const ConversionReport& report) {
  TileOutcome outcome;
  outcome.converted = report.completed;
  outcome.completionMessage = report.completionMessage;
  outcome.warning = report.warning;
  outcome.failure = report.failure;
  return outcome;
}

}  // namespace

TileOutcome JobWork::operator()(std::size_t jobIndex) const {
  const TileJob& job = inputs_.jobs[jobIndex];
  if (!job.problem.empty()) return Failed(job.problem);
  return job.origin ? WriteSquare(jobIndex, job) : ConvertTile(job);
}

TileOutcome JobWork::ConvertTile(const TileJob& job) const {
  ConversionSettings settings = job.settings;
  return FromReport(
      ConversionPass(settings, job.outputFileNames[0], job.outputFileNames[1], StatusHook()));
}

std::string JobWork::DestinationPath(const std::string& fileName) const {
  return PathInDirectory(commandLine_.destinationDirectory, fileName);
}

TileOutcome JobWork::WriteSquare(std::size_t jobIndex, const TileJob& job) const {
  SquareDelivery delivery = feed_.Take(jobIndex);
  if (delivery.stopped) {
    TileOutcome outcome;
    outcome.skipped = true;
    return outcome;
  }
  if (!delivery.band) return Failed(delivery.failure);
  const std::vector<std::int16_t> values =
      CutSquare(*delivery.band, job.origin->square, job.settings.dataKind);
  delivery.band.reset();
  if (!commandLine_.keepEmpty && !HoldsData(values)) {
    TileOutcome outcome;
    outcome.empty = true;
    return outcome;
  }
  KeptFolder* kept = replacements_.KeptFolderFor(job.origin->fileIndex);
  if (commandLine_.tool == Tool::kCut) {
    const std::string path = DestinationPath(job.outputFileNames[0]);
    KeptGroup replaced;
    if (std::string failure = WriteTileFile(path, values, kept, &replaced); !failure.empty()) {
      return Failed(std::move(failure));
    }
    replacements_.Record(jobIndex, std::move(replaced));
    TileOutcome outcome;
    outcome.converted = true;
    outcome.completionMessage = "written as " + path;
    return outcome;
  }
  SquareGridSource source(values);
  ConversionReport report =
      ConvertToPair(source, job.settings, DestinationPath(job.outputFileNames[0]),
                    DestinationPath(job.outputFileNames[1]), StatusHook(), kept);
  replacements_.Record(jobIndex, std::move(report.replaced));
  return FromReport(report);
}

}  // namespace globetile::cli
