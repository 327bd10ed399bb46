#include "window_kit/twips_layout.h"

#include <QEvent>
#include <QScreen>
#include <algorithm>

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

QPoint PositionOnAvailableArea(const QRect& wanted, const QRect& available) {
  const auto along = [](int start, int length, int areaStart, int areaLength) {
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
  };
  return {along(wanted.left(), wanted.width(), available.left(), available.width()),
          along(wanted.top(), wanted.height(), available.top(), available.height())};
}

void PlaceWindowInTwips(QWidget& window, int left, int top, int outerWidth, int outerHeight) {
  const bool placedBefore = window.property(kOuterSizeProperty).isValid();
  const QSize outerSize(TwipsToPixels(outerWidth), TwipsToPixels(outerHeight));
  window.setProperty(kOuterSizeProperty, outerSize);
  if (!placedBefore) new OuterSizeOnShow(window);
  FitOuterSize(window, outerSize);
  const QRect wanted(QPoint(TwipsToPixels(left), TwipsToPixels(top)),
                     window.frameGeometry().size());
  const QScreen* screen = window.screen();
  window.move(screen ? PositionOnAvailableArea(wanted, screen->availableGeometry())
                     : wanted.topLeft());
}

}  // namespace globetile
