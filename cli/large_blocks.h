#pragma once

namespace globetile::cli {

// Has the allocator give blocks of 256 KB and more back to the system when
// they are freed, where it is glibc's. By default it raises that threshold
// to the largest block freed so far, after which such blocks come from the
// arena of each worker and stay there: a merged picture's compressed bands,
// made on one worker and freed on another, kept 25 MB more resident for
// 15 workers, and the rest of a run 4 to 8 MB.
void GiveLargeBlocksBackWhenFreed();

}  // namespace globetile::cli
