/*
 * Appends numbers to the caller's string as a sign position followed by digits from std::to_chars,
 * so the locale plays no part. A double that is whole is printed in full; any other is rounded in
 * scientific form and its digits are then laid out around the point. Coordinates go through a
 * scaled integer instead.
 */
#include "engine/mif/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace globetile {

namespace {

constexpr int kSignificantDigits = 15;

void AppendSignPosition(std::string& out, bool negative) { out.push_back(negative ? '-' : ' '); }

void AppendWholeDouble(std::string& out, double magnitude) {
  // The largest finite double has 309 digits before the point, so the buffer holds them all.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, 0);
  out.append(buffer.data(), result.ptr);
}

// Rounds to 15 significant digits as "%.15g" does, then lays the digits out
// without an exponent, with a zero before the point below 1.
void AppendFractionalDouble(std::string& out, double magnitude) {
  // Scientific form "d.dddddddddddddde[+-]x": the rounding is to_chars' own.
  std::array<char, 32> scientific{};
  const auto result =
      std::to_chars(scientific.data(), scientific.data() + scientific.size(), magnitude,
                    std::chars_format::scientific, kSignificantDigits - 1);
  const char* exponentMark = std::find(scientific.data(), result.ptr, 'e');
  int exponent = 0;
  const char* exponentStart = exponentMark + 1;
  // from_chars takes a minus but no plus: unskipped, the plus would leave the exponent at 0.
  if (*exponentStart == '+') ++exponentStart;
  std::from_chars(exponentStart, result.ptr, exponent);

  std::array<char, kSignificantDigits> digits{};
  digits[0] = scientific[0];
  std::copy(static_cast<const char*>(scientific.data()) + 2, exponentMark, digits.begin() + 1);
  // The mark's offset counts the point too, hence one less: 12.5 is "1.25000000000000e+01", mark
  // at 16, 15 digits, trimmed to "125".
  std::size_t digitCount = static_cast<std::size_t>(exponentMark - scientific.data()) - 1;
  while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;
  const std::string_view significant(digits.data(), digitCount);

  // 0.00125 has exponent -3 and digits "125": two zeros follow the point.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += significant;
    return;
  }
  const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  // 999999999999999.9 rounds to digit "1" with exponent 15, so 15 zeros must fill the places up to
  // the point.
  if (integerDigits >= significant.size()) {
    // Rounding left no fraction.
    out += significant;
    out.append(integerDigits - significant.size(), '0');
    return;
  }
  out += significant.substr(0, integerDigits);
  out.push_back('.');
  out += significant.substr(integerDigits);
}

}  // namespace

void AppendNumberText(std::string& out, std::int64_t whole) {
  AppendSignPosition(out, whole < 0);
  // Negated as unsigned, since the lowest int64 has no positive counterpart in the signed type.
  const std::uint64_t magnitude = whole < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(whole)
                                            : static_cast<std::uint64_t>(whole);
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
  out.append(buffer.data(), result.ptr);
}

void AppendNumberText(std::string& out, double number) {
  // A negative zero has no magnitude to sign.
  AppendSignPosition(out, number < 0);
  const double magnitude = std::fabs(number);
  // Whole doubles skip the rounding to 15 digits and keep every digit.
  if (std::trunc(magnitude) == magnitude) {
    AppendWholeDouble(out, magnitude);
  } else {
    AppendFractionalDouble(out, magnitude);
  }
}

void AppendCoordinateText(std::string& out, double degrees) {
  constexpr std::uint64_t kScale = 1000000000;
  // Half a unit added and cut: llround's care for the halfway case cost a
  // tenth of a line's writing.
  const auto scaled = static_cast<std::uint64_t>(std::fabs(degrees) * 1e9 + 0.5);
  // The sign waits for the rounding, so that -0.0000000001 gives " 0" and not "-0".
  AppendSignPosition(out, degrees < 0 && scaled != 0);
  std::array<char, 32> buffer{};
  char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scaled / kScale).ptr;
  std::uint64_t fraction = scaled % kScale;
  if (fraction != 0) {
    *end++ = '.';
    int digits = 9;
    // Ends because the fraction is not zero. 7.05 leaves 50000000, cut to 5 with two digits;
    // filling from the right then restores the leading zero, "05".
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    for (int digit = digits - 1; digit >= 0; --digit) {
      end[digit] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    end += digits;
  }
  out.append(buffer.data(), end);
}

std::string NumberText(double number) {
  std::string text;
  AppendNumberText(text, number);
  return text;
}

}  // namespace globetile
