#include "engine/pass/square_file_pass.h"

#include <memory>
#include <vector>

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/files/kept_folder.h"
#include "engine/globe10/square_cut.h"
#include "engine/globe10/square_grid_source.h"

namespace globetile {

namespace {

// The square's values, cut from its band; the band goes before the pair is
// written, so that the pass holds one square's values only.
ConversionReport CutFromFile(SquareFileSource& file, const SquareInFile& square, bool nativeGrid,
                             CutTile& cut) {
  if (!file.Error().empty()) return FailedReport(file.Error());
  if (!LiesIn(square.tile.square, file.Area())) return FailedReport(SquareOutsideText(square));
  SquareBand band;
  if (!file.ReadBand(square.tile.square.latitude, band)) return FailedReport(file.Error());
  cut = CutSquare(band, square.tile.square, square.tile.kind, nativeGrid);
  return {};
}

// Once the file's end has been read: the earlier pair is let go when the
// file held, put back when it did not. Returns how many were put back.
std::size_t PutBackOrLetGo(KeptFolder& kept, const KeptGroup& replaced, bool fileSound,
                           std::string& failure) {
  if (replaced.IsEmpty()) return 0;
  const FolderLock lock(FolderOf(replaced.finalPaths.front()));
  if (fileSound) {
    kept.LetGoAll();
    return 0;
  }
  failure = kept.PutBack(replaced);
  return failure.empty() ? 1 : 0;
}

}  // namespace

ConversionReport ConvertSquareInFile(const SquareInFile& square, const RunPlan& plan,
                                     const StatusHook& statusHook) {
  const std::unique_ptr<SquareFileSource> file = OpenSquareFile(square.filePath);
  CutTile cut;
  if (ConversionReport failed = CutFromFile(*file, square, plan.options.nativeGrid, cut);
      !failed.failure.empty()) {
    return failed;
  }
  SquareGridSource source(cut);
  std::unique_ptr<KeptFolder> kept;
  if (file->CheckedAtTheEnd()) kept = std::make_unique<KeptFolder>(plan.destination);
  ConversionReport report = ConvertToOutput(source, square.tile, plan, statusHook, kept.get());
  if (!report.completed) return report;
  const bool sound = file->ReadToEnd();
  std::string putBackFailure;
  const std::size_t putBack =
      kept ? PutBackOrLetGo(*kept, report.replaced, sound, putBackFailure) : 0;
  report.replaced = {};
  if (!sound) {
    report.damaged = true;
    report.warning =
        file->Error() + "; " + WrittenBeforeTheDamage(1, putBack, "pair", kDamageShowed);
    if (!putBackFailure.empty()) report.warning += "; " + putBackFailure;
  }
  return report;
}

// Adds a plain "s" for every count but 1, so 0 gives "0 pairs"; `kind` has to be a word with a
// regular plural.
std::string Counted(std::size_t count, const std::string& kind) {
  return std::to_string(count) + " " + kind + (count == 1 ? "" : "s");
}

// Put together by appending: GCC 12 takes the sums of these texts for
// overlapping copies (-Wrestrict).
std::string WrittenBeforeTheDamage(std::size_t written, std::size_t putBack,
                                   const std::string& kind, std::string_view happened) {
  const auto undone = [](std::size_t count) {
    return count == 1 ? " replaced an earlier one, which is back"
                      : " replaced earlier ones, which are back";
  };
  std::string text = "the ";
  text += Counted(written, kind);
  text += " written from it before ";
  text += happened;
  if (putBack == written) return text += undone(written);
  text += " could not be checked";
  if (putBack == 0) return text += " and may hold wrong values";
  text += "; ";
  text += std::to_string(putBack);
  text += " of them";
  text += undone(putBack);
  text += written - putBack == 1 ? ", the other" : ", the others";
  return text += " may hold wrong values";
}

}  // namespace globetile
