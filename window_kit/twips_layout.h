#pragma once

#include <QPoint>
#include <QRect>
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

// Gives a top-level window its outer size and screen position in twips, as
// closely as the window system allows, moved inwards where the position would
// put it off its screen's available area.
void PlaceWindowInTwips(QWidget& window, int left, int top, int outerWidth, int outerHeight);

}  // namespace globetile
