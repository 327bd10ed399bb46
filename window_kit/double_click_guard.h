#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace globetile {

// Keeps the rest of a double-click from landing in a window that its first
// click opened or brought to the front: the window ignores the presses and
// releases that follow that click within the system's double-click interval.
// Watches every mouse press of the application.
class DoubleClickGuard : public QObject {
 public:
  DoubleClickGuard();
  ~DoubleClickGuard() override;
  DoubleClickGuard(const DoubleClickGuard&) = delete;
  DoubleClickGuard& operator=(const DoubleClickGuard&) = delete;

  // The window has just been opened or brought to the front.
  void WindowOpened(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OpenedByTheLastPress(const QWidget& window, quint64 timestamp) const;

  // When the last press that reached a window came, on the events' clock.
  quint64 lastPress_ = 0;
  bool pressed_ = false;
  // The windows opened since that press.
  std::vector<QPointer<QWidget>> opened_;
  // The window whose press was ignored, until the release that ends it.
  QPointer<QWidget> ignoringUntilRelease_;
};

}  // namespace globetile
