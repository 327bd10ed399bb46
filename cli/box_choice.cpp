/*
 * Turns the text of a --box option into a checked box in degrees, and such a box into the
 * one-degree squares it touches. ParseBox splits the text into four numbers and tests their ranges
 * before their order, so the first rule broken gives the message. SquaresOf works on cell indices,
 * not on the degrees themselves.
 */
#include "cli/box_choice.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/tile/grid_window.h"

namespace globetile::cli {

namespace {

// The number must fill the whole text, so "5.7x" and " 5.7" are both refused. from_chars also
// reads "inf" and "nan", which isfinite turns away.
std::optional<double> Degrees(std::string_view text) {
  double degrees = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, degrees);
  if (error != std::errc() || stop != end || !std::isfinite(degrees)) return std::nullopt;
  return degrees;
}

// The four numbers of `text`, separated by commas; none where it holds
// anything else.
std::optional<std::vector<double>> FourNumbers(std::string_view text) {
  std::vector<double> numbers;
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t end = text.find(',', start);
    const bool last = part == 3;
    // A comma must follow each of the first three parts and none the fourth: "1,2,3" fails at its
    // third part, "1,2,3,4,5" at its fourth.
    if (last != (end == std::string_view::npos)) return std::nullopt;
    const std::optional<double> number = Degrees(text.substr(start, end - start));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    start = end + 1;
  }
  return numbers;
}

}  // namespace

ParsedBox ParseBox(std::string_view text) {
  const std::string given(text);
  const std::optional<std::vector<double>> numbers = FourNumbers(text);
  if (!numbers) {
    return {std::nullopt,
            "--box wants XMIN,YMIN,XMAX,YMAX in degrees, west and south negative, such as "
            "5.73,49.44,6.53,50.19, not " +
                given};
  }
  const GeoBox box{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
  if (std::abs(box.west) > 180 || std::abs(box.east) > 180) {
    return {std::nullopt, "--box " + given + ": longitudes lie from -180 to 180"};
  }
  if (std::abs(box.south) > 90 || std::abs(box.north) > 90) {
    return {std::nullopt, "--box " + given + ": latitudes lie from -90 to 90"};
  }
  if (box.west >= box.east)
    return {std::nullopt, "--box " + given + ": XMIN must be less than XMAX"};
  if (box.south >= box.north) {
    return {std::nullopt, "--box " + given + ": YMIN must be less than YMAX"};
  }
  return {box, {}};
}

SquareBox SquaresOf(const GeoBox& box) {
  const CellBox cells = GlobeCellsOf(box);
  // East and north of the cell box are exclusive, so the last cell inside is one less.
  return {{DegreeOfCell(cells.west), DegreeOfCell(cells.south)},
          {DegreeOfCell(cells.east - 1), DegreeOfCell(cells.north - 1)}};
}

}  // namespace globetile::cli
