#pragma once

#include <filesystem>
#include <functional>

namespace globetile::testing {

// Makes a FIFO at `path`, where an input file is expected: opening it for
// reading the usual way waits for a writer, for ever if none comes.
void MakeFifo(const std::filesystem::path& path);

// Runs `work`, which opens the FIFO at `fifo` for reading, in a thread of its
// own and says whether it finished within a generous wait. Either way it has
// finished on return: should it be stuck in the open, a writer that comes
// and goes releases it, so that a failing test cannot hang.
bool FinishesWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& work);

}  // namespace globetile::testing
