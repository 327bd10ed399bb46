#include "window_kit/keyboard_focus.h"

namespace globetile {

namespace {

bool TakesFocus(const QWidget& window, const QWidget& control) {
  return (control.focusPolicy() & Qt::TabFocus) && control.isEnabled() &&
         control.isVisibleTo(&window) && control.window() == &window;
}

// The first control after `from` in keyboard order that takes the focus.
QWidget* NextTakingFocus(QWidget& window, QWidget& from) {
  for (QWidget* control = from.nextInFocusChain(); control != &from;
       control = control->nextInFocusChain()) {
    if (TakesFocus(window, *control)) return control;
  }
  return nullptr;
}

}  // namespace

void KeepFocusOnShownControls(QWidget& window) {
  QWidget* focused = window.focusWidget();
  if (focused && focused->isVisibleTo(&window)) return;
  // Qt lets a hidden control keep the focus when no other can take it, and
  // its keys would then still press it.
  if (focused) focused->clearFocus();
  if (QWidget* next = NextTakingFocus(window, focused ? *focused : window)) {
    next->setFocus(Qt::TabFocusReason);
  }
}

}  // namespace globetile
