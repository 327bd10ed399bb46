/*
 * Drives a window flow by opening windows and clicking buttons by object name. The constructor
 * opens the main window, so each test starts with it. Lookups that find nothing throw, so callers
 * can use the returned references unchecked.
 */
#include "flow_fixture.h"

#include <QCoreApplication>
#include <QEvent>

#include "twips_layout.h"

namespace globetile::testing {

QRect PixelRect(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

FlowTest::FlowTest() {
  FlowEnvironment environment;
  // Counts the exit instead of ending the test process.
  environment.endProgram = [this] { ++exits_; };
  flow_ = std::make_unique<WindowFlow>(settings_, std::move(environment));
  flow_->OpenWindow(WindowId::Main);
}

FlowWindow& FlowTest::OpenedWindow(WindowId id) {
  flow_->OpenWindow(id);
  FlowWindow* window = flow_->FindOpenWindow(id);
  if (window == nullptr) throw std::logic_error("the window did not open");
  return *window;
}

QPushButton& FlowTest::Button(WindowId id, const char* name) {
  FlowWindow* window = flow_->FindOpenWindow(id);
  auto* button = window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
  if (button == nullptr) throw std::logic_error(std::string("no button ") + name);
  return *button;
}

// click() runs directly connected handlers before it returns, so their effects can be checked
// right after this call.
void FlowTest::Press(WindowId id, const char* name) {
  Button(id, name).click();
  // Discarded windows go once control is back in the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace globetile::testing
