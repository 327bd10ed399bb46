// The table of waiting line ends against a standard map, through long runs
// of insertions, replacements and removals that wrap round the table and
// make it grow, as the crossings of a traced grid do.
#include "engine/shapes/crossing_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace globetile {
namespace {

TEST(CrossingMap, AgreesWithAStandardMapThroughInsertionsReplacementsAndRemovals) {
  // Few keys for many operations, so that slots collide, runs of them wrap
  // round the end and removals shift the slots after them back.
  for (const std::uint64_t keyRange : {std::uint64_t{40}, std::uint64_t{3000}}) {
    SCOPED_TRACE(keyRange);
    std::mt19937_64 random(27);
    std::uniform_int_distribution<std::uint64_t> anyKey(0, keyRange);
    std::uniform_int_distribution<int> anyOperation(0, 3);
    CrossingMap table;
    std::map<std::uint64_t, int> expected;
    for (int step = 0; step < 200000; ++step) {
      // Keys spread over the bits a crossing uses: level, row, column.
      const std::uint64_t key = (anyKey(random) * 0x10000100003ULL) & ((1ULL << 57) - 1);
      switch (anyOperation(random)) {
        case 0:
          table.Insert(key, step);
          expected.emplace(key, step);
          break;
        case 1:
          table.Assign(key, step);
          expected[key] = step;
          break;
        case 2: {
          const auto found = expected.find(key);
          ASSERT_EQ(table.Take(key),
                    found == expected.end() ? CrossingMap::kAbsent : found->second);
          if (found != expected.end()) expected.erase(found);
          break;
        }
        default: {
          const auto found = expected.find(key);
          ASSERT_EQ(table.Find(key),
                    found == expected.end() ? CrossingMap::kAbsent : found->second);
        }
      }
      ASSERT_EQ(table.size(), expected.size());
    }
    std::vector<std::uint64_t> keys;
    table.ForEachKey([&keys](std::uint64_t key) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint64_t> expectedKeys;
    for (const auto& [key, line] : expected) expectedKeys.push_back(key);
    EXPECT_EQ(keys, expectedKeys);
  }
}

}  // namespace
}  // namespace globetile
