/*
 * Checks how text is cut into characters when it may hold UTF-8 of up to four bytes or invalid
 * bytes. Each case spells out the expected characters by hand, and every single position, every
 * suffix and some ranges beyond the end are compared with that list. Positions count from 1 and a
 * range includes both its ends.
 */
#include "engine/tile/tile_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace globetile {
namespace {

// A text and the characters it is made of, each invalid byte one of them.
struct SplitCase {
  const char* text;
  std::vector<std::string_view> characters;
};

// Builds the expected suffix by joining the last `count` entries. `count` must not exceed the
// size, or the unsigned subtraction wraps; the caller's loop stops at the size.
std::string LastOf(const std::vector<std::string_view>& characters, std::size_t count) {
  std::string text;
  for (std::size_t i = characters.size() - count; i < characters.size(); ++i) {
    text += characters[i];
  }
  return text;
}

TEST(Characters, CutUtf8TextBetweenCharactersAndInvalidBytesOneByOne) {
  // Some literals are broken before "b" because a hex escape takes in every hex digit that
  // follows, and b is one. The texts are plain C strings, so none can hold a zero byte.
  const SplitCase cases[] = {
      {"E120", {"E", "1", "2", "0"}},
      {"a\xC3\xA9"
       "b",
       {"a", "\xC3\xA9", "b"}},
      {"\xC2\x80\xDF\xBF", {"\xC2\x80", "\xDF\xBF"}},
      {"\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEF\xBF\xBF",
       {"\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xEF\xBF\xBF"}},
      {"\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
       {"\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}},
      // A lone continuation byte.
      {"a\xA9"
       "b",
       {"a", "\xA9", "b"}},
      // Sequences cut short, in the middle and at the end.
      {"a\xE2\x82"
       "b",
       {"a", "\xE2", "\x82", "b"}},
      {"a\xF0\x9F\x98", {"a", "\xF0", "\x9F", "\x98"}},
      {"\xC3", {"\xC3"}},
      // Overlong forms of '/', U+007F, U+07FF and U+FFFF.
      {"\xC0\xAF\xC1\xBF", {"\xC0", "\xAF", "\xC1", "\xBF"}},
      {"\xE0\x9F\xBF", {"\xE0", "\x9F", "\xBF"}},
      {"\xF0\x8F\xBF\xBF", {"\xF0", "\x8F", "\xBF", "\xBF"}},
      // A surrogate, a code point beyond U+10FFFF, bytes that begin nothing.
      {"\xED\xA0\x80", {"\xED", "\xA0", "\x80"}},
      {"\xF4\x90\x80\x80", {"\xF4", "\x90", "\x80", "\x80"}},
      {"\xF5\x80\xFF", {"\xF5", "\x80", "\xFF"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    const std::size_t count = c.characters.size();
    for (std::size_t i = 1; i <= count; ++i) {
      EXPECT_EQ(Characters(text, i, i), c.characters[i - 1]) << '"' << text << "\" " << i;
    }
    EXPECT_EQ(Characters(text, 1, count + 1), text) << '"' << text << '"';
    // A range that starts past the last character is empty, not an error; for the empty text this
    // is the range 1 to 3.
    EXPECT_EQ(Characters(text, count + 1, count + 3), "") << '"' << text << '"';
    for (std::size_t last = 0; last <= count; ++last) {
      EXPECT_EQ(LastCharacters(text, last), LastOf(c.characters, last))
          << '"' << text << "\" " << last;
    }
    EXPECT_EQ(LastCharacters(text, count + 1), text) << '"' << text << '"';
  }
}

// The range 2 to 4 counts characters, not bytes: 1, \xC3\xA9 and \xE2\x82\xAC are three characters
// in six bytes. The third text has only three characters, so the range ends early, and in the last
// each stray byte counts as one.
TEST(Characters, ARangeReachesAsFarAsTheText) {
  EXPECT_EQ(Characters("E120N45.AVG", 2, 4), "120");
  EXPECT_EQ(Characters("E1\xC3\xA9\xE2\x82\xAC"
                       "N45",
                       2, 4),
            "1\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(Characters("E1\xC3\xA9", 2, 4), "1\xC3\xA9");
  EXPECT_EQ(Characters("E\xA9\xA9\xA9\xA9", 2, 4), "\xA9\xA9\xA9");
}

}  // namespace
}  // namespace globetile
