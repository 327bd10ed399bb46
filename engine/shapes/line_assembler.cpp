/*
 * Joins directed segments into whole contour lines through two tables: heads_ finds a line by the
 * crossing where it ends, tails_ by the crossing where it begins. A segment starts a line,
 * lengthens one at either end, or brings two ends together, which closes a ring or makes one line
 * of two. Ends that nothing more can reach are closed by key, and a line with no end waiting is
 * handed on and its slot freed for reuse. Fragments of squares traced before enter the same tables
 * and meet there at equal keys.
 */
#include "engine/shapes/line_assembler.h"

#include <algorithm>
#include <utility>

namespace globetile {

namespace {

// A ring's points, its closing repeat and its repeats across the closing
// dropped, begun at its least rotation: the least point, and where that
// point recurs, the rotation whose points then compare least.
std::vector<ContourPoint> CanonicalRing(std::vector<ContourPoint> ring) {
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  const std::size_t count = ring.size();
  // The ring must hold at least one point. Beginning at the least gives the same sequence wherever
  // tracing first met the ring.
  const ContourPoint least = *std::min_element(ring.begin(), ring.end());
  std::size_t best = count;
  for (std::size_t start = 0; start < count; ++start) {
    if (!(ring[start] == least)) continue;
    if (best == count) {
      best = start;
      continue;
    }
    // In a ring A C A B, starts 0 and 2 tie on A; at the next step B is less than C, so start 2
    // wins and the ring becomes A B A C.
    for (std::size_t step = 1; step < count; ++step) {
      const ContourPoint& candidate = ring[(start + step) % count];
      const ContourPoint& kept = ring[(best + step) % count];
      if (candidate == kept) continue;
      if (candidate < kept) best = start;
      break;
    }
  }
  std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(best), ring.end());
  return ring;
}

}  // namespace

std::vector<ContourPoint> LineAssembler::TwoEndedPoints::Take() {
  std::vector<ContourPoint> points;
  points.reserve(size());
  InOrder([&points](const ContourPoint& point) { points.push_back(point); });
  // Swapping with empty vectors gives the memory back, which clear would not.
  std::vector<ContourPoint>().swap(front_);
  std::vector<ContourPoint>().swap(back_);
  return points;
}

CrossingKey CrossingOf(int level, int column, int row, bool southward) {
  // Column must stay below 524288 and row below 1048576, or they would spill into the next field.
  // Sorted keys run by level, then row, column and direction.
  return (static_cast<CrossingKey>(level) << 40) | (static_cast<CrossingKey>(row) << 20) |
         (static_cast<CrossingKey>(column) << 1) | static_cast<CrossingKey>(southward);
}

LineAssembler::LineAssembler(LineReceiver lines, FragmentReceiver fragments)
    : lines_(std::move(lines)), fragments_(std::move(fragments)) {}

int LineAssembler::NewLine(int level) {
  int index = 0;
  if (free_.empty()) {
    index = static_cast<int>(open_.size());
    open_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  OpenLine& line = open_[static_cast<std::size_t>(index)];
  line = OpenLine{};
  line.level = level;
  return index;
}

void LineAssembler::Append(OpenLine& line, ContourPoint point) {
  if (line.points.empty() || !(line.points.back() == point)) line.points.push_back(point);
}

void LineAssembler::Prepend(OpenLine& line, ContourPoint point) {
  if (line.points.empty() || !(line.points.front() == point)) line.points.push_front(point);
}

void LineAssembler::AddSegment(int level, CrossingKey start, ContourPoint from, CrossingKey end,
                               ContourPoint to) {
  const int headLine = heads_.Find(start);
  const int tailLine = tails_.Find(end);
  const bool continuesHead = headLine != CrossingMap::kAbsent;
  const bool continuesTail = tailLine != CrossingMap::kAbsent;
  if (!continuesHead && !continuesTail) {
    const int index = NewLine(level);
    OpenLine& line = open_[static_cast<std::size_t>(index)];
    Append(line, from);
    Append(line, to);
    line.tail.key = start;
    line.head.key = end;
    tails_.Insert(start, index);
    heads_.Insert(end, index);
    return;
  }
  if (continuesHead && !continuesTail) {
    heads_.Take(start);
    OpenLine& line = open_[static_cast<std::size_t>(headLine)];
    Append(line, to);
    line.head.key = end;
    heads_.Insert(end, headLine);
    return;
  }
  if (!continuesHead) {
    tails_.Take(end);
    OpenLine& line = open_[static_cast<std::size_t>(tailLine)];
    Prepend(line, from);
    line.tail.key = start;
    tails_.Insert(start, tailLine);
    return;
  }
  // With lines P to Q and R to S waiting, a segment from Q to R comes here; its two points are
  // already in those lines, so only the ends have to meet.
  heads_.Take(start);
  tails_.Take(end);
  Meet(headLine, tailLine);
}

// The head of `first` meets the tail of `second`.
void LineAssembler::Meet(int first, int second) {
  if (first == second) {
    CloseRing(first);
    return;
  }
  HandOnIfDone(Concatenate(first, second));
}

void LineAssembler::MeetAt(CrossingKey key) {
  const int first = heads_.Find(key);
  const int second = tails_.Find(key);
  // Both ends are looked up before either is taken, so that a lone end stays in its table for a
  // later fragment.
  if (first == CrossingMap::kAbsent || second == CrossingMap::kAbsent) return;
  heads_.Take(key);
  tails_.Take(key);
  Meet(first, second);
}

// The shorter line's points move into the longer one, so that a line that
// grows by joins costs what it holds, not what it held at every join.
int LineAssembler::Concatenate(int first, int second) {
  OpenLine& a = open_[static_cast<std::size_t>(first)];
  OpenLine& b = open_[static_cast<std::size_t>(second)];
  if (a.points.size() >= b.points.size()) {
    b.points.InOrder([&](const ContourPoint& point) { Append(a, point); });
    a.head = b.head;
    // The table still names the line given up, so Assign must overwrite the entry; a closed end
    // has none to correct.
    if (a.head.waits) heads_.Assign(a.head.key, first);
    b.points.Take();
    free_.push_back(second);
    return first;
  }
  a.points.Reversed([&](const ContourPoint& point) { Prepend(b, point); });
  b.tail = a.tail;
  if (b.tail.waits) tails_.Assign(b.tail.key, second);
  a.points.Take();
  free_.push_back(first);
  return second;
}

void LineAssembler::CloseRing(int index) {
  OpenLine& open = open_[static_cast<std::size_t>(index)];
  std::vector<ContourPoint> ring = CanonicalRing(open.points.Take());
  const int level = open.level;
  free_.push_back(index);
  // Fewer than three points enclose nothing: a line that runs out along a
  // level and back.
  if (ring.size() < 3) return;
  // The closing repeat that CanonicalRing dropped goes back, so a ring of three points is handed
  // on as four.
  ring.push_back(ring.front());
  lines_(ContourLine{.level = level, .closed = true, .points = std::move(ring)});
}

void LineAssembler::Release(int index) {
  OpenLine& open = open_[static_cast<std::size_t>(index)];
  ContourFragment fragment{
      .line = {.level = open.level, .closed = false, .points = open.points.Take()},
      .tail = open.tail.key,
      .head = open.head.key,
      .tailOpen = open.tail.atEdge,
      .headOpen = open.head.atEdge};
  free_.push_back(index);
  // With a receiver for fragments, one end on the grid's edge is enough to keep a line for
  // joining, even a single point; otherwise a single point is dropped.
  if (fragments_ && (fragment.tailOpen || fragment.headOpen)) {
    fragments_(std::move(fragment));
    return;
  }
  if (fragment.line.points.size() >= 2) lines_(std::move(fragment.line));
}

void LineAssembler::HandOnIfDone(int index) {
  const OpenLine& line = open_[static_cast<std::size_t>(index)];
  if (!line.tail.waits && !line.head.waits) Release(index);
}

void LineAssembler::AddFragment(ContourFragment&& fragment) {
  const int index = NewLine(fragment.line.level);
  OpenLine& line = open_[static_cast<std::size_t>(index)];
  line.points.Assign(std::move(fragment.line.points));
  // An end on a square's edge waits for the neighbour's fragment; any other end is already
  // finished.
  line.tail = {.key = fragment.tail, .waits = fragment.tailOpen};
  line.head = {.key = fragment.head, .waits = fragment.headOpen};
  // Copies: meeting at the tail may join the line into another.
  const LineEnd tail = line.tail;
  const LineEnd head = line.head;
  if (tail.waits) tails_.Insert(tail.key, index);
  if (head.waits) heads_.Insert(head.key, index);
  HandOnIfDone(index);
  if (tail.waits) MeetAt(tail.key);
  if (head.waits) MeetAt(head.key);
}

void LineAssembler::CloseEnd(CrossingKey key, bool atGridEdge) {
  // A key with no end waiting is passed over, so callers may give crossings already met, or the
  // same one twice.
  if (const int index = heads_.Take(key); index != CrossingMap::kAbsent) {
    LineEnd& head = open_[static_cast<std::size_t>(index)].head;
    head.waits = false;
    head.atEdge = atGridEdge;
    HandOnIfDone(index);
    return;
  }
  if (const int index = tails_.Take(key); index != CrossingMap::kAbsent) {
    LineEnd& tail = open_[static_cast<std::size_t>(index)].tail;
    tail.waits = false;
    tail.atEdge = atGridEdge;
    HandOnIfDone(index);
  }
}

// Ends still waiting count as lying on the edge: with a receiver for fragments their lines go
// there, else they are handed on as open lines.
void LineAssembler::CloseAll() {
  std::vector<CrossingKey> waiting;
  waiting.reserve(heads_.size() + tails_.size());
  const auto gather = [&waiting](CrossingKey key) { waiting.push_back(key); };
  heads_.ForEachKey(gather);
  tails_.ForEachKey(gather);
  // In key order, so that what is handed on does not follow the table.
  std::sort(waiting.begin(), waiting.end());
  // A line with both ends waiting has two keys here and is handed on at the second.
  for (const CrossingKey key : waiting) CloseEnd(key, true);
}

}  // namespace globetile
