#include "twips_layout.h"

namespace globetile {

void PlaceInTwips(QWidget& control, int left, int top, int width, int height) {
  control.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                      TwipsToPixels(height));
}

void PlaceWindowInTwips(QWidget& window, int left, int top, int outerWidth, int outerHeight) {
  // Before the window is shown the frame is unknown and counts as nothing; once
  // shown, its thickness comes off the client size so the outer size holds.
  const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
  window.resize(TwipsToPixels(outerWidth) - frameExtra.width(),
                TwipsToPixels(outerHeight) - frameExtra.height());
  window.move(TwipsToPixels(left), TwipsToPixels(top));
}

QFont DesignFont(const QString& family, double points, bool bold, bool italic) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont SansSerifFont(double points, bool bold, bool italic) {
  QFont font = DesignFont(QStringLiteral("MS Sans Serif"), points, bold, italic);
  // Where the face is missing, the fallback should at least be a sans serif.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace globetile
