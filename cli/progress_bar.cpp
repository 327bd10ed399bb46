/*
 * Draws the bar as text and remembers the length shown, so that Clear() can blank exactly that
 * many columns.
 */
#include "cli/progress_bar.h"

namespace globetile::cli {

namespace {

constexpr std::size_t kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::FILE* terminal, std::size_t total)
    : terminal_(terminal), total_(total) {}

std::string ProgressBar::Text(std::size_t finished, std::size_t total) {
  // `finished` must not exceed `total`, or the number of dots would wrap round. 3 of 8 gives 15
  // marks and 25 dots; a total of zero shows a full bar and avoids the division.
  const std::size_t filled = total == 0 ? kBarWidth : finished * kBarWidth / total;
  std::string text = "[";
  text.append(filled, '#');
  text.append(kBarWidth - filled, '.');
  text += "] ";
  text += std::to_string(finished);
  text += '/';
  text += std::to_string(total);
  text += " tiles";
  return text;
}

void ProgressBar::Show(std::size_t finished) {
  const std::string text = Text(finished, total_);
  std::fprintf(terminal_, "\r%s", text.c_str());
  std::fflush(terminal_);
  shownLength_ = text.size();
}

void ProgressBar::Clear() {
  if (shownLength_ == 0) return;
  std::fprintf(terminal_, "\r%s\r", std::string(shownLength_, ' ').c_str());
  std::fflush(terminal_);
  shownLength_ = 0;
}

}  // namespace globetile::cli
