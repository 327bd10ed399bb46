#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace globetile {

// Remembers the number text of the last few doubles written. Neighbouring
// objects share most of their coordinates (a row's edges, the edge between two
// cells), so most coordinates are formatted once instead of up to four times.
class RecentNumberTexts {
 public:
  // Appends NumberText(number) to `out`.
  void Append(std::string& out, double number);

 private:
  struct Entry {
    double number = 0;
    std::string text;
    std::uint64_t lastUse = 0;  // 0: never filled
  };

  std::array<Entry, 4> entries_{};
  std::uint64_t uses_ = 0;
};

}  // namespace globetile
