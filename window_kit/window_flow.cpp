#include "window_kit/window_flow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/button_keys.h"
#include "window_kit/focus_style.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/twips_layout.h"

namespace globetile {

FlowWindow::FlowWindow(WindowFlow& flow, WindowId id)
    : QWidget(nullptr),
      flow_(flow),
      id_(id),
      scroller_(new QScrollArea(this)),
      client_(new QWidget) {
  // Controls without a font of their own take the standard one from here.
  setFont(StandardFont());
  // The focus shows from the moment the window opens, as if a key had put
  // it there, and not only after the first key press.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // The scroll area draws nothing of its own and takes no focus: where the
  // window fits its screen, it is as if it were not there.
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setWidget(client_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroller_);
}

ConversionSettings& FlowWindow::Settings() const { return flow_.Settings(); }

void FlowWindow::HandOverTo(WindowId next) {
  // Discarding only schedules the deletion, so this object is still whole.
  flow_.DiscardWindow(id_);
  flow_.OpenWindow(next);
}

void FlowWindow::closeEvent(QCloseEvent* event) {
  if (flow_.Converting()) {
    event->ignore();
    return;
  }
  if (id_ == WindowId::Main) {
    // The program cannot go on without its main window; the exit takes it.
    event->ignore();
    flow_.ExitProgram();
    return;
  }
  event->accept();
  flow_.DiscardWindow(id_);
}

void FlowWindow::PlaceOnScreenInTwips(int left, int top, int outerWidth, int outerHeight) {
  client_->resize(TwipsToPixels(outerWidth), TwipsToPixels(outerHeight));
  wantedPosition_ = {TwipsToPixels(left), TwipsToPixels(top)};
  PlaceOnScreen();
}

bool FlowWindow::event(QEvent* event) {
  // The frame is known once the window is shown, or only later, when the
  // window manager puts it around the window; a move or resize by the user
  // leaves the frame as it was, and the window where the user put it.
  const bool framed = event->type() == QEvent::Show || event->type() == QEvent::Move ||
                      event->type() == QEvent::Resize;
  const bool result = QWidget::event(event);
  if (framed && isVisible() && FrameMargins(*this) != placedFrame_) PlaceOnScreen();
  return result;
}

void FlowWindow::PlaceOnScreen() {
  const QMargins frame = isVisible() ? FrameMargins(*this) : QMargins();
  if (isVisible()) placedFrame_ = frame;
  const QScreen* onScreen = screen();
  const WindowPlace place = PlaceOnAvailableArea(
      wantedPosition_, client_->size(), frame, onScreen ? onScreen->availableGeometry() : QRect());
  resize(place.clientSize);
  move(place.framePosition);
}

void FlowWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && PressFocusedButton(*this)) return;
  QWidget::keyPressEvent(event);
}

WindowFlow::WindowFlow(ConversionSettings& settings, WindowFactory createWindow,
                       FlowEnvironment environment)
    : settings_(settings),
      createWindow_(std::move(createWindow)),
      environment_(std::move(environment)) {
  ShowFocusAtEveryMoment();
}

WindowFlow::~WindowFlow() {
  for (const auto& [id, window] : openWindows_) delete window;
}

void WindowFlow::OpenWindow(WindowId id) {
  if (FlowWindow* open = FindOpenWindow(id)) {
    BringToFront(*open);
    return;
  }
  FlowWindow* window = createWindow_(*this, id).release();
  openWindows_[id] = window;
  window->RunOpeningLogic();
  BringToFront(*window);
}

void WindowFlow::DiscardWindow(WindowId id) {
  const auto found = openWindows_.find(id);
  if (found == openWindows_.end()) return;
  FlowWindow* window = found->second;
  openWindows_.erase(found);
  window->hide();
  window->deleteLater();
}

ConversionReport WindowFlow::Convert(const StatusHook& statusHook) {
  converting_ = true;
  ConversionReport report = environment_.convert(settings_, statusHook);
  // The closes sent while the conversion held the event loop arrive now,
  // while it still counts as running; the user's clicks and keys wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  converting_ = false;
  return report;
}

void WindowFlow::ExitProgram() { environment_.endProgram(); }

FlowWindow* WindowFlow::FindOpenWindow(WindowId id) const {
  const auto found = openWindows_.find(id);
  return found == openWindows_.end() ? nullptr : found->second;
}

void WindowFlow::BringToFront(FlowWindow& window) {
  doubleClickGuard_.WindowOpened(window);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace globetile
