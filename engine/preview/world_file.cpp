#include "engine/preview/world_file.h"

#include <charconv>

namespace globetile {

namespace {

// The shortest text that reads back as the same number.
std::string NumberLine(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end) + "\n";
}

}  // namespace

std::string WorldFileText(double west, double north, int pixelsPerDegree) {
  const double pixel = 1.0 / pixelsPerDegree;
  return NumberLine(pixel) + NumberLine(0) + NumberLine(0) + NumberLine(-pixel) +
         NumberLine(west + pixel / 2) + NumberLine(north - pixel / 2);
}

}  // namespace globetile
