#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace globetile {

// Layouts are given in twips; fifteen twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Places a control by its rectangle in twips within its parent's client area.
void PlaceInTwips(QWidget& control, int left, int top, int width, int height);

// Where a window that asks for `wanted` goes so that it lies on `available`:
// moved inwards by as little as needed, and to the top-left corner of
// `available` along a side where it is larger than that.
QPoint PositionOnAvailableArea(const QRect& wanted, const QRect& available);

// The room the window manager's frame takes around a top-level window's
// client area; none before the window is shown.
QMargins FrameMargins(const QWidget& window);

struct WindowPlace {
  QPoint framePosition;
  QSize clientSize;
};

// Where a window whose frame should stand at `wanted` goes, with a client
// area of `clientSize` and `frame` around it, so that it all lies on
// `available` (no limit when that is empty): moved inwards as above, and its
// client area made smaller along a side where the whole would not fit.
WindowPlace PlaceOnAvailableArea(QPoint wanted, QSize clientSize, const QMargins& frame,
                                 const QRect& available);

}  // namespace globetile
