#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "engine/globe10/globe10_file_name.h"
#include "engine/globe10/globe10_reader.h"
#include "engine/pass/conversion_settings.h"
#include "engine/seams/square_file_source.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_name.h"

namespace globetile::cli {

// A GLOBE 1.0 file among the inputs, opened and its size checked.
struct Globe10Input {
  std::string path;
  Globe10FileName name;
  std::unique_ptr<SquareFileSource> reader;
};

// Where a job's values come from when it is a square of a GLOBE 1.0 file.
struct SquareOrigin {
  std::size_t fileIndex = 0;  // into ExpandedInputs::globeFiles
  Square square;
};

// One tile or square to write, or an input that cannot be written and why.
struct TileJob {
  // As the user gave it, or the folder joined with the name; for a square,
  // the GLOBE 1.0 file followed by the tile the square becomes.
  std::string label;
  std::string problem;  // empty when the job is to be done
  // Said once with the job's report: a name the rules accept only leniently.
  std::string nameWarning;
  // The tile as the conversion sees it; for a square, as if it had been cut.
  TileName tile;
  std::string sourceFolder;  // of a tile file
  // Written into the destination folder: the output format's files, or the
  // cut tile.
  std::vector<std::string> outputFileNames;
  std::optional<SquareOrigin> origin;
};

// The files of one folder named like tiles that the name rules refuse.
struct MisnamedFiles {
  std::string folder;
  std::size_t count = 0;
  std::string example;  // the first of them by name
};

struct ExpandedInputs {
  std::vector<TileJob> jobs;
  std::vector<Globe10Input> globeFiles;
  // A --squares box that none of the GLOBE 1.0 files given reaches, or a
  // --box that no input reaches; the run must not start.
  std::string unusableChoice;
  // The jobs of inputs named like GLOBE 1.0 files that are missing or are no
  // regular file: they reach no square, and may be why a box reaches none.
  std::vector<std::size_t> globe10FilesNotFound;
  // The squares of --squares boxes or of the --box that no GLOBE 1.0 file
  // given holds, named with the file that would, or where only tiles are
  // given, the tiles of the --box not given; the run did not do all it was
  // asked.
  std::vector<std::string> uncoveredSquares;
  // Tiles given that lie outside the --box and hold nothing of it: not read.
  std::vector<std::string> tilesOutsideBox;
  // Folder arguments that held nothing to work on.
  std::vector<std::string> emptyFolders;
  // Files found in folders that look like tiles but fail the name rules
  // (E200N10.AVG), by folder.
  std::vector<MisnamedFiles> misnamedFiles;
};

// One job per named tile and one per square and kind of each GLOBE 1.0 file,
// in the order given; a folder contributes its files sorted by name, a GLOBE
// 1.0 file its squares from north to south and west to east. globetile-cut
// takes only GLOBE 1.0 files. A second job that would write the same file as
// an earlier one gets a problem instead, so nothing is overwritten within one
// run.
ExpandedInputs ExpandInputs(const CommandLine& commandLine);

}  // namespace globetile::cli
