#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace globetile {

// Layouts are given in twips; fifteen twips make one logical pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Places a control by its rectangle in twips within its parent's client area.
void PlaceInTwips(QWidget& control, int left, int top, int width, int height);

// Gives a top-level window its outer size and screen position in twips, as
// closely as the window system allows.
void PlaceWindowInTwips(QWidget& window, int left, int top, int outerWidth, int outerHeight);

// A font of the named family and point size; Qt falls back where the family
// is missing.
QFont DesignFont(const QString& family, double points, bool bold = false, bool italic = false);

// "MS Sans Serif" at the given size, the usual face of the layouts.
QFont SansSerifFont(double points, bool bold = false, bool italic = false);

}  // namespace globetile
