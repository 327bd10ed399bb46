#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/shapes/contour_line.h"
#include "engine/shapes/crossing_map.h"

namespace globetile {

// An edge between two neighbouring cell centres at one level: where a line
// leaves one marching square and enters the next.
using CrossingKey = std::uint64_t;

CrossingKey CrossingOf(int level, int column, int row, bool southward);

// A piece of line whose ends wait at square edges: what a square traced alone
// hands to the join, with the ends that a neighbour may continue.
struct ContourFragment {
  ContourLine line;
  CrossingKey tail = 0;
  CrossingKey head = 0;
  bool tailOpen = false;  // ends on the traced grid's edge, not at a missing cell
  bool headOpen = false;
};

// Chains oriented segments into lines by the crossings they share: a segment
// starts where another's head waits and ends where another's tail does. Each
// line is handed on once both its ends are closed, or once it closes on
// itself, with its repeated points dropped and a ring begun at its first
// point in LineOrder's sense, so that the same segments give the same lines
// whatever order they came in.
class LineAssembler {
 public:
  using LineReceiver = std::function<void(ContourLine&&)>;
  using FragmentReceiver = std::function<void(ContourFragment&&)>;

  // Lines with an end closed at the grid's edge go to `fragments` when it is
  // set, to `lines` otherwise.
  LineAssembler(LineReceiver lines, FragmentReceiver fragments);

  void AddSegment(int level, CrossingKey start, ContourPoint from, CrossingKey end,
                  ContourPoint to);

  // A fragment traced before, its open ends waiting again, and joined to
  // another's end that waits at the same crossing.
  void AddFragment(ContourFragment&& fragment);

  // No segment will start or end at `key`: the end waiting there, if any, is
  // closed; `atGridEdge` says it lies on the edge of the grid traced.
  void CloseEnd(CrossingKey key, bool atGridEdge);

  // Closes every end still waiting, as at the grid's edge.
  void CloseAll();

 private:
  // A line's points, growing at either end: those put in front are kept
  // reversed, so that both ends grow as a vector does, without the blocks a
  // deque takes for each line, which a merge's many short lines paid for.
  class TwoEndedPoints {
   public:
    bool empty() const { return front_.empty() && back_.empty(); }
    std::size_t size() const { return front_.size() + back_.size(); }
    const ContourPoint& front() const { return front_.empty() ? back_.front() : front_.back(); }
    const ContourPoint& back() const { return back_.empty() ? front_.front() : back_.back(); }
    void push_back(ContourPoint point) { back_.push_back(point); }
    void push_front(ContourPoint point) { front_.push_back(point); }
    void Assign(std::vector<ContourPoint>&& points) {
      back_ = std::move(points);
      front_.clear();
    }
    // The points in order, the memory they took let go.
    std::vector<ContourPoint> Take();
    template <typename Visit>
    void InOrder(const Visit& visit) const {
      for (auto point = front_.rbegin(); point != front_.rend(); ++point) visit(*point);
      for (const ContourPoint& point : back_) visit(point);
    }
    template <typename Visit>
    void Reversed(const Visit& visit) const {
      for (auto point = back_.rbegin(); point != back_.rend(); ++point) visit(*point);
      for (const ContourPoint& point : front_) visit(point);
    }

   private:
    std::vector<ContourPoint> front_;  // reversed
    std::vector<ContourPoint> back_;
  };

  // The crossing an end of a line lies at, whether it waits there for the
  // piece that continues it, and, once it no longer does, whether it ended
  // on the grid's edge.
  struct LineEnd {
    CrossingKey key = 0;
    bool waits = true;
    bool atEdge = false;
  };
  struct OpenLine {
    int level = 0;
    TwoEndedPoints points;
    LineEnd tail;
    LineEnd head;
  };

  int NewLine(int level);
  void Append(OpenLine& line, ContourPoint point);
  void Prepend(OpenLine& line, ContourPoint point);
  int Concatenate(int first, int second);
  void Meet(int first, int second);
  void MeetAt(CrossingKey key);
  void CloseRing(int index);
  void Release(int index);
  void HandOnIfDone(int index);

  LineReceiver lines_;
  FragmentReceiver fragments_;
  std::vector<OpenLine> open_;
  std::vector<int> free_;
  CrossingMap heads_;
  CrossingMap tails_;
};

}  // namespace globetile
