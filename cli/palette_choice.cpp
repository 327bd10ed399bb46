/*
 * Turns the --palette argument into colours: text with a slash is read as a file, a bare name is
 * tried among the shipped palettes and then as a file in the current folder. Each match ends in
 * Read, which gives either the colours with their table or a problem. When nothing matches, the
 * problem lists the shipped names.
 */
#include "cli/palette_choice.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/files/quoted_label.h"

namespace globetile::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPaletteSuffix = ".txt";

// Where shipped palettes are looked for, relative to the running program.
std::vector<fs::path> PaletteFolders() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // A program at /opt/g/bin/tool gives /opt/g/share/globetile/palettes first, then
  // /opt/g/bin/packaging/share/globetile/palettes.
  const fs::path folder = program.parent_path();
  return {folder.parent_path() / "share/globetile/palettes",
          folder / "packaging/share/globetile/palettes"};
}

std::string ShippedNames(const std::vector<fs::path>& folders) {
  std::vector<std::string> names;
  for (const fs::path& folder : folders) {
    std::error_code error;
    // A folder that is absent or unreadable sets the error, which skips it without ending the
    // search.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (entry->path().extension() == kPaletteSuffix) {
        names.push_back(entry->path().stem().string());
      }
    }
    // The first folder with a palette supplies the whole list, so a name present in both is not
    // listed twice.
    if (!names.empty()) break;
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none are installed" : text;
}

// The shipped palette of that name, looked for in the first folder that has
// it.
std::optional<fs::path> ShippedPalette(const std::vector<fs::path>& folders,
                                       const std::string& name) {
  for (const fs::path& folder : folders) {
    // ChoosePalette passes no name with a slash, so the path stays in the folder: "hypsometric"
    // becomes hypsometric.txt.
    const fs::path path = folder / (name + kPaletteSuffix);
    std::error_code error;
    if (fs::is_regular_file(path, error)) return path;
  }
  return std::nullopt;
}

PaletteChoice Read(const std::string& path) {
  ColourTableReading reading = ReadColourTable(path);
  if (!reading.table) return {nullptr, nullptr, std::move(reading.problem)};
  auto table = std::make_shared<const ColourTable>(std::move(*reading.table));
  return {std::make_shared<const ValueColours>(ValueColours::OfTable(*table)), table, {}};
}

}  // namespace

PaletteChoice ChoosePalette(const std::string& fileOrName) {
  const bool writtenAsPath = fileOrName.find('/') != std::string::npos;
  if (writtenAsPath) return Read(fileOrName);
  const std::vector<fs::path> folders = PaletteFolders();
  if (const std::optional<fs::path> shipped = ShippedPalette(folders, fileOrName)) {
    return Read(shipped->string());
  }
  std::error_code error;
  // An error here means that the file's existence could not be determined, so Read tries it rather
  // than the message claiming there is no such file.
  if (fs::exists(fileOrName, error) || error) return Read(fileOrName);
  return {nullptr, nullptr,
          "--palette " + QuotedLabel(fileOrName) +
              ": no such file, nor a palette of that name (shipped: " + ShippedNames(folders) +
              ")"};
}

}  // namespace globetile::cli
