#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace globetile::cli {

// A one-line bar redrawn in place with a carriage return. Whoever prints
// other lines to the same terminal clears it first; the next Show redraws it.
class ProgressBar {
 public:
  ProgressBar(std::FILE* terminal, std::size_t total);

  void Show(std::size_t finished);
  void Clear();

  // The bar's text for `finished` of `total`, without the carriage return.
  static std::string Text(std::size_t finished, std::size_t total);

 private:
  std::FILE* terminal_;
  std::size_t total_;
  std::size_t shownLength_ = 0;
};

}  // namespace globetile::cli
