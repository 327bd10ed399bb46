#include "window_kit/twips_layout.h"

#include <QEvent>

namespace globetile {

namespace {

const char* const kOuterSizeProperty = "globetileOuterSize";

// The client size that gives the window its outer size with the frame it has
// now; before the window is shown the frame is unknown and counts as nothing.
void FitOuterSize(QWidget& window, QSize outerSize) {
  const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
  window.resize(outerSize - frameExtra);
}

// The frame exists only once the window is shown, so the outer size is met
// again then.
class OuterSizeOnShow : public QObject {
 public:
  explicit OuterSizeOnShow(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto& window = static_cast<QWidget&>(*watched);
      FitOuterSize(window, window.property(kOuterSizeProperty).toSize());
    }
    return false;
  }
};

}  // namespace

void PlaceInTwips(QWidget& control, int left, int top, int width, int height) {
  control.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                      TwipsToPixels(height));
}

void PlaceWindowInTwips(QWidget& window, int left, int top, int outerWidth, int outerHeight) {
  const bool placedBefore = window.property(kOuterSizeProperty).isValid();
  const QSize outerSize(TwipsToPixels(outerWidth), TwipsToPixels(outerHeight));
  window.setProperty(kOuterSizeProperty, outerSize);
  if (!placedBefore) new OuterSizeOnShow(window);
  FitOuterSize(window, outerSize);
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
