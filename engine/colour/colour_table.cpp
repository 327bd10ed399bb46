#include "engine/colour/colour_table.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/files/file_error.h"
#include "engine/files/input_file.h"
#include "engine/files/quoted_label.h"
#include "engine/tile/tile_characters.h"

namespace globetile {

namespace {

struct NamedColour {
  std::string_view name;
  Rgba colour;
};

// gdaldem's names and channels (its fractions of 255, cut down).
constexpr std::array<NamedColour, 16> kNamedColours = {{
    {"white", {255, 255, 255}},
    {"black", {0, 0, 0}},
    {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},
    {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"magenta", {255, 0, 255}},
    {"cyan", {0, 255, 255}},
    {"aqua", {0, 191, 191}},
    {"grey", {191, 191, 191}},
    {"gray", {191, 191, 191}},
    {"orange", {255, 127, 0}},
    {"brown", {191, 127, 63}},
    {"purple", {127, 0, 255}},
    {"violet", {127, 0, 255}},
    {"indigo", {0, 127, 255}},
}};

// A channel between two entries, rounded as gdaldem rounds it (0.45 added,
// then cut down), so that a table gives the colours it gives there.
std::uint8_t Between(std::uint8_t low, std::uint8_t high, double ratio) {
  // The difference is taken as int, so a falling channel works too: from 200 to 100 at ratio 0.25
  // this is 0.45 + 200 - 25 = 175.45, cut to 175. With a ratio from 0 to 1 the sum stays between
  // 0.45 and 255.45 and fits the cast.
  return static_cast<std::uint8_t>(0.45 + low + (high - low) * ratio);
}

// A field as a problem shows it: escaped, so that no control sequence from
// the file reaches the terminal, and cut short when long.
std::string Shown(std::string_view field) {
  constexpr std::size_t kShownCharacters = 40;
  const std::string_view shown = Characters(field, 1, kShownCharacters);
  return QuotedLabel(std::string(shown)) + (shown.size() < field.size() ? "\u2026" : "");
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  constexpr std::string_view kSeparators = " \t,:";
  for (std::size_t start = line.find_first_not_of(kSeparators); start != std::string_view::npos;
       start = line.find_first_not_of(kSeparators, start)) {
    const std::size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
    fields.push_back(line.substr(start, end - start));
    start = end;
  }
  return fields;
}

// A number as gdaldem reads it, whose sign may also be "+".
std::optional<double> Decimal(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A whole number, also written with a point ("255.0"). gdaldem reads a
// channel's leading digits only: an exponent would give it another number.
std::optional<std::uint8_t> Channel(std::string_view text) {
  const std::optional<double> value =
      text.find_first_of("eE") == std::string_view::npos ? Decimal(text) : std::nullopt;
  if (!value || *value < 0 || *value > 255 || *value != std::floor(*value)) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

// gdaldem moves the entries of one elevation apart, each a unit of
// |elevation| times the machine epsilon from the next, all of them the lower
// the farther the entry below lies compared with the one above (halfway
// between, they straddle the elevation). It leaves them where they are when
// they end the table, and at 0. Entries `first` up to `next` share the
// elevation; another follows them.
void SpreadApart(std::vector<ColourEntry>& entries, std::size_t first, std::size_t next) {
  constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
  const double elevation = entries[first].elevation;
  const double lower = first > 0 ? entries[first - 1].elevation : elevation;
  const double span = entries[next].elevation - lower;
  const auto count = static_cast<double>(next - first);
  if (!(span > std::abs(elevation) * count * kEpsilon)) return;
  double multiplier = 0.5 - count * (elevation - lower) / span;
  for (std::size_t index = first; index < next; ++index, multiplier += 1) {
    entries[index].elevation += (std::abs(elevation) * multiplier) * kEpsilon;
  }
}

void SpreadRepeatedElevations(std::vector<ColourEntry>& entries) {
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t next = first + 1;
    while (next < entries.size() && entries[next].elevation == entries[first].elevation) ++next;
    if (next - first > 1 && next < entries.size()) SpreadApart(entries, first, next);
    first = next;
  }
}

// Reads the lines one by one; the first problem ends the reading.
class TableParser {
 public:
  explicit TableParser(const std::string& fileName) : fileName_(fileName) {}

  // Lines end in LF, CR LF or CR alone; a byte order mark may lead.
  ColourTableReading Run(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    for (std::size_t start = 0; start <= text.size() && problem_.empty(); ++lineNumber_) {
      const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
      TakeLine(text.substr(start, end - start));
      start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    if (!problem_.empty()) return {std::nullopt, problem_};
    if (entries_.empty()) return {std::nullopt, fileName_ + ": no colour entries"};
    return {ColourTable(std::move(entries_), missing_), {}};
  }

 private:
  void TakeLine(std::string_view line) {
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) return;
    const std::string first = UpperCaseAscii(fields[0]);
    if (first.ends_with('%')) {
      Fail("percent entries such as " + Shown(fields[0]) +
           " are relative to the range of the data, which a streamed run does not know before "
           "it ends; give the elevation in metres");
      return;
    }
    const std::optional<double> elevation = Decimal(fields[0]);
    if (first != "NV" && !elevation) {
      Fail(Shown(fields[0]) + " is neither an elevation nor nv");
      return;
    }
    const std::optional<Rgba> colour = ColourOf({fields.begin() + 1, fields.end()});
    if (!colour) return;
    if (first == "NV") {
      missing_ = colour;
    } else {
      entries_.push_back({*elevation, *colour});
    }
  }

  // "R G B", "R G B A", "NAME" or "NAME A".
  std::optional<Rgba> ColourOf(const std::vector<std::string_view>& fields) {
    const std::string name = fields.empty() ? std::string() : UpperCaseAscii(fields[0]);
    const auto named =
        std::find_if(kNamedColours.begin(), kNamedColours.end(),
                     [&](const NamedColour& known) { return UpperCaseAscii(known.name) == name; });
    if (named != kNamedColours.end() && fields.size() <= 2) {
      return WithAlpha(named->colour, fields, 1);
    }
    if (fields.size() == 3 || fields.size() == 4) {
      const std::optional<Rgba> colour = Channels(fields);
      return colour ? WithAlpha(*colour, fields, 3) : std::nullopt;
    }
    if (fields.size() <= 2 && !fields.empty() && !Channel(fields[0])) {
      return Fail(Shown(fields[0]) +
                  " is no colour name that gdaldem knows (white, black, red, green, blue, "
                  "yellow, magenta, cyan, aqua, grey, gray, orange, brown, purple, violet, "
                  "indigo)");
    }
    return Fail("expected an elevation and a colour: R G B, R G B A or a colour name");
  }

  // The colour with the alpha in fields[alphaField], where there is one.
  std::optional<Rgba> WithAlpha(Rgba colour, const std::vector<std::string_view>& fields,
                                std::size_t alphaField) {
    if (fields.size() <= alphaField) return colour;
    const std::optional<std::uint8_t> alpha = ChannelOrFail(fields[alphaField]);
    if (!alpha) return std::nullopt;
    colour.alpha = *alpha;
    return colour;
  }

  std::optional<Rgba> Channels(const std::vector<std::string_view>& fields) {
    // Each channel is read only if the one before it was good, so the problem names the first bad
    // field, not the last.
    const std::optional<std::uint8_t> red = ChannelOrFail(fields[0]);
    const std::optional<std::uint8_t> green = red ? ChannelOrFail(fields[1]) : std::nullopt;
    const std::optional<std::uint8_t> blue = green ? ChannelOrFail(fields[2]) : std::nullopt;
    if (!blue) return std::nullopt;
    return Rgba{*red, *green, *blue};
  }

  std::optional<std::uint8_t> ChannelOrFail(std::string_view text) {
    const std::optional<std::uint8_t> value = Channel(text);
    if (!value) Fail(Shown(text) + " is not a colour channel, a whole number from 0 to 255");
    return value;
  }

  std::nullopt_t Fail(const std::string& problem) {
    problem_ = fileName_ + ", line " + std::to_string(lineNumber_) + ": " + problem;
    return std::nullopt;
  }

  const std::string& fileName_;
  std::size_t lineNumber_ = 1;
  std::vector<ColourEntry> entries_;
  std::optional<Rgba> missing_;
  std::string problem_;
};

}  // namespace

ColourTable::ColourTable(std::vector<ColourEntry> entries, std::optional<Rgba> missing)
    : entries_(std::move(entries)), missing_(missing.value_or(Rgba{0, 0, 0, 0})) {
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [](const ColourEntry& a, const ColourEntry& b) { return a.elevation < b.elevation; });
  SpreadRepeatedElevations(entries_);
}

Rgba ColourTable::ColourOf(double elevation) const {
  const auto above = std::lower_bound(
      entries_.begin(), entries_.end(), elevation,
      [](const ColourEntry& entry, double value) { return entry.elevation < value; });
  if (above == entries_.begin()) return entries_.front().colour;
  if (above == entries_.end()) return entries_.back().colour;
  const ColourEntry& low = *(above - 1);
  const ColourEntry& high = *above;
  const double ratio = (elevation - low.elevation) / (high.elevation - low.elevation);
  return {Between(low.colour.red, high.colour.red, ratio),
          Between(low.colour.green, high.colour.green, ratio),
          Between(low.colour.blue, high.colour.blue, ratio),
          Between(low.colour.alpha, high.colour.alpha, ratio)};
}

ColourTableReading ParseColourTable(std::string_view text, const std::string& fileName) {
  return TableParser(fileName).Run(text);
}

// Far more than any colour table needs: a line for each of the 65536 values
// a tile may hold, with comments. A file larger is refused before it is
// read, or once it has grown past this while read.
constexpr std::size_t kLargestColourTable = 16 << 20;

ColourTableReading ReadColourTable(const std::string& path) {
  constexpr std::string_view kWhat = "Cannot read the colour table";
  const std::string shownPath = QuotedLabel(path);
  std::string error;
  const InputFile input = OpenInputFile(path, shownPath, kWhat, error);
  if (!input.file) return {std::nullopt, error};
  const std::string tooLarge = path + ": larger than 16 MB, more than any colour table needs";
  if (input.size > kLargestColourTable) return {std::nullopt, tooLarge};
  std::string text;
  char chunk[4096];
  for (std::size_t count; text.size() <= kLargestColourTable &&
                          (count = std::fread(chunk, 1, sizeof chunk, input.file.get())) > 0;) {
    text.append(chunk, count);
  }
  if (text.size() > kLargestColourTable) return {std::nullopt, tooLarge};
  if (std::ferror(input.file.get())) {
    return {std::nullopt, FileErrorText(kWhat, shownPath, EIO)};
  }
  return ParseColourTable(text, shownPath);
}

}  // namespace globetile
