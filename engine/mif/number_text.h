#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace globetile {

// How numbers become text in the .mif and .mid files and in the completion
// message (other messages print integers with std::to_string): a sign
// position (a space, or "-"), whole numbers without a decimal point, other
// doubles in plain decimal notation rounded to 15 significant digits.
void AppendNumberText(std::string& out, std::int64_t whole);
void AppendNumberText(std::string& out, double number);

std::string NumberText(double number);

// A line's coordinate in degrees, which lies on no grid line: the sign
// position, then rounded to nine decimals (a tenth of a millimetre on the
// ground, finer than the lines are traced), trailing zeros dropped. Five
// times as fast as the fifteen digits of a grid's numbers, which a line's
// every point would need.
void AppendCoordinateText(std::string& out, double degrees);

template <std::integral Integer>
std::string NumberText(Integer whole) {
  std::string text;
  AppendNumberText(text, static_cast<std::int64_t>(whole));
  return text;
}

}  // namespace globetile
