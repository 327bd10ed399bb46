/*
 * Compares each mouse press in the application with the last one let through, and swallows it or
 * lets it pass. WindowOpened collects windows until the next press that passes empties the list.
 */
#include "window_kit/double_click_guard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>

namespace globetile {

DoubleClickGuard::DoubleClickGuard() {
  if (qApp) qApp->installEventFilter(this);
}

DoubleClickGuard::~DoubleClickGuard() {
  if (qApp) qApp->removeEventFilter(this);
}

void DoubleClickGuard::WindowOpened(QWidget& window) { opened_.emplace_back(&window); }

bool DoubleClickGuard::OpenedByTheLastPress(const QWidget& window, quint64 timestamp) const {
  if (!pressed_ || timestamp < lastPress_) return false;
  const auto interval =
      static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // With an interval of 400 and a last press at 1000, a listed window loses a press at 1399 but
  // gets one at 1400.
  return timestamp - lastPress_ < interval &&
         std::find(opened_.begin(), opened_.end(), &window) != opened_.end();
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  // Skipping receivers that are not widgets, such as a QWindow, keeps the cast below valid.
  if ((!press && type != QEvent::MouseButtonRelease) || !watched->isWidgetType()) return false;
  QWidget* window = static_cast<QWidget*>(watched)->window();
  if (type == QEvent::MouseButtonRelease) {
    if (window != ignoringUntilRelease_) return false;
    ignoringUntilRelease_.clear();
    return true;
  }
  const quint64 timestamp = static_cast<QMouseEvent*>(event)->timestamp();
  if (OpenedByTheLastPress(*window, timestamp)) {
    // lastPress_ stays unchanged here, so further ignored presses cannot prolong the interval.
    ignoringUntilRelease_ = window;
    return true;
  }
  lastPress_ = timestamp;
  pressed_ = true;
  opened_.clear();
  return false;
}

}  // namespace globetile
