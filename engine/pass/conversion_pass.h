#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/common/kept_folder.h"
#include "engine/common/output_buffer.h"
#include "engine/pass/conversion_settings.h"
#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"

namespace globetile {

using StatusHook = std::function<void(const std::string& status)>;

inline constexpr std::string_view kProcessingUnderWay = "Processing under way";

// What a pass reports to its caller besides the two status calls.
struct ConversionReport {
  bool completed = false;
  std::string failure;  // the path and the system's error text, when not completed
  // Not completed because the program asked to stop while the pair waited
  // for its folder's lock (engine/common/folder_lock_wait.h).
  bool stopped = false;
  std::string warning;  // a tile file shorter or longer than its grid, else empty
  std::string completionMessage;
  int valueCount = 0;
  int objectCount = 0;
  KeptGroup replaced;  // the old pair, kept where ConvertToPair was given a kept folder
};

// Converts the tile named by `settings` into the .mif/.mid pair in its
// destination folder. Calls `statusHook` with "Processing under way" once the
// files are open, and with the completion message once they are closed; after
// a failure the second call is not made and no output file is left behind.
// Appends the separator to the two directory fields where it is missing.
ConversionReport ConversionPass(ConversionSettings& settings, const std::string& mifFileName,
                                const std::string& midFileName, const StatusHook& statusHook);

// The pass behind ConversionPass, for a grid from any source: writes the pair
// at the two paths for the square, kind and options of `settings`, calling
// `statusHook` as ConversionPass does. Nothing is left at either path unless
// the whole pair was written; the source's failure counts as the pass's own.
// With `kept`, a whole old pair that the new one replaces is kept there (the
// report's `replaced`), for the caller to put back or let go.
ConversionReport ConvertToPair(GridValueSource& source, const ConversionSettings& settings,
                               const std::string& mifPath, const std::string& midPath,
                               const StatusHook& statusHook, KeptFolder* kept = nullptr);

// The objects of the square that `settings` places, without the header, into
// `mif` and `mid` (flushed, failures the caller's), for a pair that merges
// many: the report is the one ConvertToPair would give, without a commit.
// Every object goes to `alsoTo` too where one is given.
ConversionReport ConvertObjects(GridValueSource& source, const ConversionSettings& settings,
                                OutputBuffer& mif, OutputBuffer& mid, ObjectSink* alsoTo = nullptr);

// ConvertObjects of the tile file that `settings` names, as ConversionPass
// reads it, its warnings included.
ConversionReport ConvertTileObjects(ConversionSettings& settings, OutputBuffer& mif,
                                    OutputBuffer& mid, ObjectSink* alsoTo = nullptr);

// The header of every pair of `dataKind`.
std::string PairHeader(std::string_view dataKind);

std::string CompletionMessage(int valueCount, int objectCount);

}  // namespace globetile
