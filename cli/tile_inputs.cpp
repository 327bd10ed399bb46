#include "cli/tile_inputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>

#include "cli/uncovered_squares.h"
#include "engine/files/directory_text.h"
#include "engine/globe10/square_file.h"
#include "engine/mif/output_names.h"
#include "engine/pass/input_path.h"
#include "engine/tile/tile_characters.h"

namespace globetile::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWrongPattern = "Wrong file name pattern";
constexpr const char* kNotGlobe10 =
    "Not a GLOBE 1.0 file name (a letter from A to P, \"10\", G or B, optionally \".gz\")";

TileJob ProblemJob(std::string label, std::string problem) {
  TileJob job;
  job.label = std::move(label);
  job.problem = std::move(problem);
  return job;
}

// A bare name lies in the current directory; an empty directory text would
// send the conversion to the file system root.
std::string DirectoryPart(const fs::path& path) {
  const std::string parent = path.parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

bool IsOfTheGlobe10Family(const InputPath& input) {
  return input.kind == InputKind::kSquareFile || input.kind == InputKind::kUnknownSquareFile;
}

// A file found in a folder, and where it sorts.
struct NamedFile {
  InputPath input;
  std::string sortKey;
};

// The order of paths below one folder, as fs::path orders them element by
// element, from a comparison of text: with every separator the smallest
// character, a folder's name sorts before any longer name it begins. Comparing
// paths themselves took a large share of listing a folder of tiles.
std::string SortKey(const fs::path& path) {
  std::string key = path.string();
  std::replace(key.begin(), key.end(), kDirectorySeparator, '\0');
  return key;
}

class InputExpansion {
 public:
  explicit InputExpansion(const CommandLine& commandLine)
      : commandLine_(commandLine), choices_(SquareChoices(commandLine)) {}

  ExpandedInputs Run() {
    for (const std::string& input : commandLine_.inputs) AppendInput(input);
    RejectCollisions();
    if (commandLine_.plan.options.box && coveredAreas_.empty() && notFoundAreas_.empty()) {
      CheckBoxAgainstTiles();
    } else {
      result_.unusableChoice = UnusableChoice();
      result_.uncoveredSquares = UncoveredSquares(choices_, coveredAreas_, notFoundAreas_);
    }
    return std::move(result_);
  }

 private:
  bool Cuts() const { return commandLine_.tool == Tool::kCut; }

  void AppendInput(const std::string& input) {
    if (input.empty()) {
      Add(ProblemJob(input, "An empty argument names no file"));
      return;
    }
    const InputPath named = ReadInputPath(input);
    switch (named.kind) {
      case InputKind::kSquareInFile:
        AppendSquareInFile(named.square);
        return;
      case InputKind::kFolder:
        AppendFolder(input);
        return;
      default:
        AppendNamedFile(named);
    }
  }

  // A file named on the command line or found in a folder: what is not a
  // regular file is reported as such, a dangling link with the system's reason.
  void AppendNamedFile(const InputPath& file) {
    if (file.regular) {
      AppendFile(file);
      return;
    }
    if (IsOfTheGlobe10Family(file)) {
      result_.globe10FilesNotFound.push_back(result_.jobs.size());
      notFoundAreas_.push_back(file.squareFile);
    }
    Add(ProblemJob(file.path, file.error ? file.error.message() : "Not a regular file"));
  }

  // The entries of `folder` (and with -r of the folders below it) whose names
  // mean them as input, sorted by their path; other files are no input.
  void AppendFolder(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> misnamed;
    std::vector<NamedFile> files =
        commandLine_.recursive ? InputsIn<fs::recursive_directory_iterator>(folder, misnamed, error)
                               : InputsIn<fs::directory_iterator>(folder, misnamed, error);
    if (error) {
      Add(ProblemJob(folder.string(), "Cannot read the folder: " + error.message()));
      return;
    }
    if (files.empty()) result_.emptyFolders.push_back(folder.string());
    AddMisnamed(folder, misnamed);
    std::sort(files.begin(), files.end(),
              [](const NamedFile& a, const NamedFile& b) { return a.sortKey < b.sortKey; });
    result_.jobs.reserve(result_.jobs.size() + files.size());
    for (const NamedFile& file : files) AppendNamedFile(file.input);
  }

  // The folder's listing tells the type of every entry but a link, so only
  // links cost a look at the file itself.
  // Files that look like tiles but fail the rules go to `misnamed`: a
  // mistyped name must not pass unseen.
  template <typename Iterator>
  std::vector<NamedFile> InputsIn(const fs::path& folder, std::vector<fs::path>& misnamed,
                                  std::error_code& error) const {
    std::vector<NamedFile> files;
    for (Iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      std::error_code ignored;
      if (entry->is_directory(ignored)) continue;
      std::error_code typeError;
      const bool regular = entry->is_regular_file(typeError);
      InputPath input = ReadInputFile(entry->path().string(), regular, typeError);
      if (!IsMeantAsInput(input)) {
        if (!Cuts() && HasTileNameShape(entry->path().filename().string())) {
          misnamed.push_back(entry->path());
        }
        continue;
      }
      files.push_back({std::move(input), SortKey(entry->path())});
    }
    return files;
  }

  // Counted by the folder that holds them; those directly in `folder` under
  // its name as given ("maps/"), the others under their own folder's path.
  void AddMisnamed(const fs::path& folder, const std::vector<fs::path>& misnamed) {
    const fs::path given = folder.has_filename() ? folder : folder.parent_path();
    std::map<fs::path, MisnamedFiles> byFolder;
    for (const fs::path& path : misnamed) {
      const fs::path parent = path.parent_path();
      MisnamedFiles& files = byFolder[parent];
      const std::string name = path.filename().string();
      if (files.count++ == 0) {
        files.folder = parent == given ? folder.string() : parent.string();
        files.example = name;
      }
      files.example = std::min(files.example, name);
    }
    for (auto& [parent, files] : byFolder) result_.misnamedFiles.push_back(std::move(files));
  }

  bool IsMeantAsInput(const InputPath& input) const {
    return IsOfTheGlobe10Family(input) || (!Cuts() && input.tile.has_value());
  }

  void AppendFile(const InputPath& file) {
    const fs::path path(file.path);
    switch (file.kind) {
      case InputKind::kSquareFile:
        AppendGlobe10File(path, file.squareFile);
        return;
      case InputKind::kUnknownSquareFile:
        Add(ProblemJob(file.path, "Not a GLOBE 1.0 file: no tile has the letter " +
                                      path.filename().string().substr(0, 1) +
                                      " (the tiles are A to P)"));
        return;
      default:
        if (Cuts()) {
          Add(ProblemJob(file.path, kNotGlobe10));
        } else {
          AppendTile(path, file.tile);
        }
        return;
    }
  }

  void AppendTile(const fs::path& path, std::optional<TileName> tile) {
    TileJob job;
    job.label = path.string();
    const std::string name = path.filename().string();
    if (!tile) {
      Add(ProblemJob(job.label, kWrongPattern));
      return;
    }
    if (commandLine_.plan.options.box && !IsChosen(tile->square)) {
      result_.tilesOutsideBox.push_back(job.label);
      return;
    }
    job.tile = std::move(*tile);
    job.sourceFolder = DirectoryPart(path);
    job.outputFileNames = commandLine_.plan.Format().FileNames(job.tile);
    if (!FollowsTilePatternStrictly(name)) {
      job.nameWarning = "Warning: the name does not follow XnnnYmm.AAA strictly; it was read as " +
                        SquareName(job.tile.square);
    }
    Add(std::move(job));
  }

  // The file is opened and its size checked now, so that a wrong file is
  // refused before anything is written for it. Its squares are those chosen,
  // or with `named` that one alone, in its kind alone.
  void AppendGlobe10File(const fs::path& path, const Globe10FileName& name,
                         const SquareInFile* named = nullptr) {
    Globe10Input input{path.string(), name, OpenSquareFile(path.string())};
    if (!named) coveredAreas_.push_back(name);
    if (!input.reader->Error().empty()) {
      Add(ProblemJob(input.path, input.reader->Error()));
      return;
    }
    if (named && !LiesIn(named->tile.square, input.reader->Area())) {
      Add(ProblemJob(PathInDirectory(input.path, named->tile.fileName), SquareOutsideText(*named)));
      return;
    }
    const std::size_t fileIndex = result_.globeFiles.size();
    const std::vector<TileKind> kinds =
        named ? std::vector<TileKind>{named->tile.kind} : commandLine_.kinds;
    for (int latitude = name.NorthLatitude() - 1; latitude >= name.southLatitude; --latitude) {
      for (int longitude = name.westLongitude; longitude < name.EastLongitude(); ++longitude) {
        const Square square{longitude, latitude};
        if (named ? square == named->tile.square : IsChosen(square)) {
          AppendSquare(input.path, fileIndex, square, kinds);
        }
      }
    }
    result_.globeFiles.push_back(std::move(input));
  }

  // A path such as g10g.gz/E006N45.AVG: the one square of that file, as
  // the tile it names.
  void AppendSquareInFile(const SquareInFile& named) {
    if (commandLine_.plan.options.box && !IsChosen(named.tile.square)) {
      result_.tilesOutsideBox.push_back(PathInDirectory(named.filePath, named.tile.fileName));
      return;
    }
    const fs::path path(named.filePath);
    AppendGlobe10File(path, ReadGlobe10FileName(path.filename().string()).name, &named);
  }

  bool IsChosen(Square square) const {
    return choices_.empty() ||
           std::any_of(choices_.begin(), choices_.end(),
                       [&](const SquareChoice& choice) { return choice.squares.Contains(square); });
  }

  // One job per kind: the square as the tile that cutting it would give.
  void AppendSquare(const std::string& path, std::size_t fileIndex, Square square,
                    const std::vector<TileKind>& kinds) {
    for (const TileKind kind : kinds) {
      TileJob job;
      job.tile = SquareTileName(square, kind);
      job.label = path + " " + job.tile.fileName;
      job.outputFileNames = Cuts() ? std::vector<std::string>{job.tile.fileName}
                                   : commandLine_.plan.Format().FileNames(job.tile);
      job.origin = SquareOrigin{fileIndex, square};
      Add(std::move(job));
    }
  }

  void Add(TileJob job) { result_.jobs.push_back(std::move(job)); }

  std::string DestinationPath(const std::string& fileName) const {
    return PathInFolder(commandLine_.plan.destination, fileName).string();
  }

  // "maps/E006N45a.mif and maps/E006N45a.mid".
  std::string PathsOf(const std::vector<std::string>& fileNames) const {
    std::string paths;
    for (const std::string& name : fileNames) {
      paths += (paths.empty() ? "" : " and ") + DestinationPath(name);
    }
    return paths;
  }

  // The files of a job come from the same name, so the first identifies them.
  // Names are compared case-folded: many file systems (vfat, exFAT, SMB,
  // macOS) take E006N45a.mif and e006n45a.mif for one file, and two jobs
  // writing it at once would leave one pair where two were reported.
  void RejectCollisions() {
    std::unordered_map<std::string, std::size_t> firstWriter;
    for (std::size_t index = 0; index < result_.jobs.size(); ++index) {
      TileJob& job = result_.jobs[index];
      if (!job.problem.empty()) continue;
      const auto [earlier, isNew] =
          firstWriter.emplace(UpperCaseAscii(job.outputFileNames.front()), index);
      if (!isNew) job.problem = CollisionText(job, result_.jobs[earlier->second]);
    }
  }

  // A merged run writes no pair of a tile's own: its square would go into
  // the merged pair twice.
  std::string CollisionText(const TileJob& job, const TileJob& earlier) const {
    if (!commandLine_.plan.mergeName.empty()) {
      return "Skipped: " +
             PathsOf(commandLine_.plan.Format().MergedFileNames(commandLine_.plan.mergeName,
                                                                job.tile.kind)) +
             " take its square from " + earlier.label;
    }
    std::string text = "Skipped: " + PathsOf(earlier.outputFileNames) +
                       (earlier.outputFileNames.size() > 1 ? " are" : " is") + " written for " +
                       earlier.label;
    if (job.outputFileNames != earlier.outputFileNames) {
      text += " (names that differ only in case are one file where the file system ignores case)";
    }
    return text;
  }

  std::string UnusableChoice() const {
    for (const SquareChoice& choice : choices_) {
      const bool reached =
          std::any_of(coveredAreas_.begin(), coveredAreas_.end(), [&](const Globe10FileName& n) {
            return choice.squares.Meets(n.westLongitude, n.southLatitude, n.EastLongitude(),
                                        n.NorthLatitude());
          });
      if (!reached) {
        return choice.option + " lies in none of the GLOBE 1.0 files " +
               (result_.globe10FilesNotFound.empty() ? "given" : "found");
      }
    }
    return {};
  }

  // Where only tiles are given, the --box's squares are theirs to hold; a
  // box that none of them reaches leaves nothing to do.
  void CheckBoxAgainstTiles() {
    std::vector<TileName> tiles;
    for (const TileJob& job : result_.jobs) {
      if (job.problem.empty()) tiles.push_back(job.tile);
    }
    if (tiles.empty() && !result_.tilesOutsideBox.empty()) {
      result_.unusableChoice = choices_.front().option + " lies in none of the tiles given";
      return;
    }
    result_.uncoveredSquares = MissingTiles(choices_.front(), tiles);
  }

  const CommandLine& commandLine_;
  const std::vector<SquareChoice> choices_;
  std::vector<Globe10FileName> coveredAreas_;
  std::vector<Globe10FileName> notFoundAreas_;
  ExpandedInputs result_;
};

}  // namespace

ExpandedInputs ExpandInputs(const CommandLine& commandLine) {
  return InputExpansion(commandLine).Run();
}

}  // namespace globetile::cli
