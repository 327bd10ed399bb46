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

template <std::integral Integer>
std::string NumberText(Integer whole) {
  std::string text;
  AppendNumberText(text, static_cast<std::int64_t>(whole));
  return text;
}

}  // namespace globetile
