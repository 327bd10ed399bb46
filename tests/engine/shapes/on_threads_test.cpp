// Pieces made on many threads and taken on one, in their order, with a
// failure of one maker stopping the rest and coming back to the caller.
#include "engine/shapes/on_threads.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

namespace globetile {
namespace {

TEST(MakeInOrder, TakesEveryPieceInItsOrderWhateverTheWorkers) {
  for (const unsigned workers : {0U, 1U, 4U}) {
    SCOPED_TRACE(workers);
    std::vector<std::size_t> taken;
    MakeInOrder<std::vector<std::size_t>>(
        workers, 200, 3,
        [](std::size_t index) {
          // Pieces of very different sizes, so that later ones finish first.
          return std::vector<std::size_t>((index % 7) * 1000 + 1, index);
        },
        [&](std::size_t index, const std::vector<std::size_t>& piece) {
          EXPECT_EQ(piece.front(), index);
          taken.push_back(index);
        });
    ASSERT_EQ(taken.size(), 200U);
    for (std::size_t index = 0; index < taken.size(); ++index) EXPECT_EQ(taken[index], index);
  }
}

TEST(MakeInOrder, AMakerThatRunsOutOfMemoryStopsTheRestAndItIsThrownToTheCaller) {
  for (const unsigned workers : {0U, 4U}) {
    SCOPED_TRACE(workers);
    std::size_t taken = 0;
    EXPECT_THROW(MakeInOrder<int>(
                     workers, 100, 2,
                     [](std::size_t index) {
                       if (index == 10) throw std::bad_alloc();
                       return static_cast<int>(index);
                     },
                     [&](std::size_t, int) { ++taken; }),
                 std::bad_alloc);
    EXPECT_LE(taken, 10U);
  }
}

}  // namespace
}  // namespace globetile
