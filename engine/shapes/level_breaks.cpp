/*
 * Turns an interval, a comma-separated list or a palette into ascending breaks. Text is parsed and
 * checked first, and text that cannot serve comes back as a problem with no breaks, so a caller
 * must look at the problem before using the breaks. The form that takes a number checks nothing:
 * its interval must be above zero and give no more than kMostBreaks.
 */
#include "engine/shapes/level_breaks.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/mif/number_text.h"

namespace globetile {

namespace {

constexpr double kLowestValue = -32768;
constexpr double kHighestValue = 32767;
// Palette entries closer than this are one break.
constexpr double kSameBreak = 0.01;

// The whole text must be one finite number: "100m", " 100" and "+100" are refused, and so are
// "inf" and "nan", which from_chars itself reads.
std::optional<double> NumberOf(std::string_view text) {
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

// A number as the .mif files write it, without their sign position.
std::string Plain(double number) {
  std::string text = NumberText(number);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

ParsedBreaks Problem(std::string text) { return {{}, std::move(text)}; }

// `what` names the option and its value.
std::string TooManyProblem(std::string what, double count) {
  return what + " gives " + Plain(count) +
         " levels within the values' range (-32768 to 32767), more than the " + Plain(kMostBreaks) +
         " a map can hold";
}

}  // namespace

ParsedBreaks BreaksEvery(double interval) {
  ParsedBreaks parsed;
  // For 100 the multiples run from -327 to 327, giving 655 breaks from -32700 to 32700;
  // multiplying each time keeps rounding from adding up.
  const double first = std::ceil(kLowestValue / interval);
  const double last = std::floor(kHighestValue / interval);
  for (double multiple = first; multiple <= last; ++multiple) {
    parsed.breaks.push_back(multiple * interval);
  }
  return parsed;
}

ParsedBreaks BreaksEvery(std::string_view intervalText, std::string_view option) {
  const std::string named = std::string(option) + " " + std::string(intervalText);
  const std::optional<double> interval = NumberOf(intervalText);
  if (!interval)
    return Problem(std::string(option) + " wants a number of metres, not " +
                   std::string(intervalText));
  if (*interval <= 0) {
    return Problem(named + ": the interval must be more than 0 m, or the bands would not rise");
  }
  // Counted before any break is built, so that a tiny interval does not fill memory: 0.5 would
  // give 131071 and is refused.
  const double count =
      std::floor(kHighestValue / *interval) - std::ceil(kLowestValue / *interval) + 1;
  if (count > kMostBreaks) return Problem(TooManyProblem(named, count));
  return BreaksEvery(*interval);
}

ParsedBreaks BreaksListed(std::string_view levelsText) {
  ParsedBreaks parsed;
  std::size_t begin = 0;
  // With <=, an empty text or a comma at the end still yields a last empty field, which is refused
  // as no number.
  while (begin <= levelsText.size()) {
    const std::size_t comma = std::min(levelsText.find(',', begin), levelsText.size());
    const std::string_view field = levelsText.substr(begin, comma - begin);
    const std::optional<double> level = NumberOf(field);
    if (!level) {
      return Problem("--levels wants numbers of metres separated by commas; \"" +
                     std::string(field) + "\" is not one");
    }
    if (!parsed.breaks.empty() && *level <= parsed.breaks.back()) {
      return Problem("--levels wants its levels ascending, each above the one before: " +
                     std::string(field) + " follows " + Plain(parsed.breaks.back()));
    }
    parsed.breaks.push_back(*level);
    begin = comma + 1;
  }
  if (static_cast<long>(parsed.breaks.size()) > kMostBreaks) {
    return Problem(TooManyProblem("--levels", static_cast<double>(parsed.breaks.size())));
  }
  return parsed;
}

std::vector<double> BreaksOfPalette(const ColourTable& table) {
  std::vector<double> breaks;
  for (const ColourEntry& entry : table.Entries()) {
    // Measured from the last break kept, not the last entry: of 10, 10.006 and 10.012 the second
    // is dropped and the third kept.
    if (breaks.empty() || entry.elevation - breaks.back() >= kSameBreak) {
      breaks.push_back(entry.elevation);
    }
  }
  return breaks;
}

}  // namespace globetile
