#include "exact_pair_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/pass/settings_record.h"
#include "reference_text.h"

namespace globetile::fuzz {

namespace {

template <typename Word>
Word WordAt(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Compared a word at a time, the last word overlapping the one before:
// the pieces are short, and memcmp, which the address sanitizer intercepts,
// took a third of each run.
[[gnu::always_inline]] inline bool SameBytes(const char* written, const char* expected,
                                             std::size_t size) {
  using Word = std::uint64_t;
  if (size < sizeof(Word)) {
    for (std::size_t i = 0; i < size; ++i) {
      if (written[i] != expected[i]) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i + sizeof(Word) < size; i += sizeof(Word)) {
    if (WordAt<Word>(written + i) != WordAt<Word>(expected + i)) return false;
  }
  const std::size_t last = size - sizeof(Word);
  return WordAt<Word>(written + last) == WordAt<Word>(expected + last);
}

// Follows a written text along the pieces it must consist of, comparing in
// place: neither text is put together, which would cost as much as the
// conversion itself.
class TextFollower {
 public:
  TextFollower(std::string_view written, const char* file) : written_(written), file_(file) {}

  [[gnu::always_inline]] void Expect(std::string_view piece) {
    if (piece.size() > written_.size() - at_ ||
        !SameBytes(written_.data() + at_, piece.data(), piece.size())) {
      Fail(piece);
    }
    at_ += piece.size();
  }

  // A piece of one character, such as a separator, compared on its own.
  [[gnu::always_inline]] void Expect(char character) {
    if (at_ == written_.size() || written_[at_] != character) Fail({&character, 1});
    ++at_;
  }

  void ExpectEnd() {
    if (at_ != written_.size()) Fail("(the end of the file)");
  }

 private:
  // The line that holds the first difference, as written, and what should
  // have stood at the difference's place.
  [[noreturn]] void Fail(std::string_view expected) const {
    const std::size_t lineStart = at_ == 0 ? 0 : written_.rfind('\n', at_ - 1) + 1;
    const std::size_t lineEnd = std::min(written_.find("\r\n", at_), written_.size());
    const std::string_view line = written_.substr(lineStart, lineEnd - lineStart);
    const auto lineNumber = std::count(written_.begin(), written_.begin() + at_, '\n') + 1;
    std::fprintf(stderr,
                 "Invariant broken: the %s file holds the expected text\n"
                 "  line %td as written: \"%.*s\"\n"
                 "  expected from column %zu on: \"%.*s\"\n",
                 file_, lineNumber, static_cast<int>(line.size()), line.data(), at_ - lineStart + 1,
                 static_cast<int>(expected.size()), expected.data());
    std::abort();
  }

  std::string_view written_;
  const char* file_;
  std::size_t at_ = 0;
};

std::size_t Index(int index) { return static_cast<std::size_t>(index); }

void FollowCell(TextFollower& mif, const GridLineTexts& lines, const ExpectedObject& object) {
  mif.Expect("RECT ");
  mif.Expect(lines.longitudes[Index(object.firstColumn)]);
  mif.Expect(' ');
  mif.Expect(lines.latitudes[Index(object.row)]);
  mif.Expect(' ');
  mif.Expect(lines.longitudes[Index(object.endColumn)]);
  mif.Expect(' ');
  mif.Expect(lines.latitudes[Index(object.row + 1)]);
  mif.Expect("\r\n");
  mif.Expect(CellStyleLines(object.value));
}

void FollowNode(TextFollower& mif, const GridLineTexts& lines, const ExpectedObject& object) {
  mif.Expect("POINT ");
  mif.Expect(lines.longitudes[Index(object.firstColumn)]);
  mif.Expect(' ');
  mif.Expect(lines.latitudes[Index(object.row)]);
  mif.Expect("\r\n");
  mif.Expect(NodeStyleLines(object.value));
}

}  // namespace

void CheckExactPair(std::string_view mif, std::string_view mid, const ConversionSettings& settings,
                    const std::vector<ExpectedObject>& expectedObjects) {
  TextFollower mifText(mif, ".mif");
  TextFollower midText(mid, ".mid");
  for (std::string_view line : MifHeaderLines(settings.dataKind)) {
    mifText.Expect(line);
    mifText.Expect("\r\n");
  }
  const GridLineTexts lines = ReferenceGridLineTexts(settings, TileGridOf(settings));
  const bool nodes = settings.dataKind == kDiscreteText;
  for (const ExpectedObject& object : expectedObjects) {
    if (nodes) {
      FollowNode(mifText, lines, object);
    } else {
      FollowCell(mifText, lines, object);
    }
    midText.Expect(AttributeLine(object.value));
  }
  mifText.ExpectEnd();
  midText.ExpectEnd();
}

}  // namespace globetile::fuzz
