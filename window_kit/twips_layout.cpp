/*
 * Converts layout rectangles to pixels and fits framed windows onto a screen. For a window,
 * FrameMargins measures the frame, and PlaceOnAvailableArea adds it to the client size, limits the
 * whole and has PositionOnAvailableArea move it inwards.
 */
#include "window_kit/twips_layout.h"

#include <algorithm>

namespace globetile {

void PlaceInTwips(QWidget& control, int left, int top, int width, int height) {
  control.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                      TwipsToPixels(height));
}

QPoint PositionOnAvailableArea(const QRect& wanted, const QRect& available) {
  const auto along = [](int start, int length, int areaStart, int areaLength) {
    // The outer max lets the area's start win when the length is too great: in an area from 0 to
    // 1000, length 300 at 900 moves to 700, but length 1200 goes to 0, not -200.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
  };
  return {along(wanted.left(), wanted.width(), available.left(), available.width()),
          along(wanted.top(), wanted.height(), available.top(), available.height())};
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

WindowPlace PlaceOnAvailableArea(QPoint wanted, QSize clientSize, const QMargins& frame,
                                 const QRect& available) {
  const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
  QSize outer = clientSize + frameExtra;
  // Checked before the size is bounded, since an empty area would shrink the window to nothing.
  if (available.isEmpty()) return {wanted, clientSize};
  outer = outer.boundedTo(available.size());
  return {PositionOnAvailableArea(QRect(wanted, outer), available), outer - frameExtra};
}

}  // namespace globetile
