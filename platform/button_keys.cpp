/*
 * Window-wide shortcuts catch Enter, and the same FocusedButton test decides which button they
 * press and which is drawn as the default, so the two agree. Each change of focus within the
 * window renews the drawing. A button must already be in its window when it is made the default,
 * since the shortcuts are attached to that window at the call.
 */
#include "platform/button_keys.h"

#include <QApplication>
#include <QShortcut>

namespace globetile {

namespace {

QPushButton* FocusedButton(const QWidget& window) {
  // A window remembers its focus widget even while it is inactive, and that widget may be hidden
  // or disabled.
  auto* focused = qobject_cast<QPushButton*>(window.focusWidget());
  return focused && focused->isVisible() && focused->isEnabled() ? focused : nullptr;
}

// The button Enter presses is the one drawn as the default button.
void ShowWhichButtonEnterPresses(QPushButton& defaultButton) {
  const QWidget& window = *defaultButton.window();
  QPushButton* pressed = FocusedButton(window);
  if (!pressed) pressed = &defaultButton;
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    button->setDefault(button == pressed);
  }
}

}  // namespace

void MakeDefaultButton(QPushButton& button) {
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), button.window());
    // With `button` as the context the connection ends when the button is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(shortcut, &QShortcut::activated, &button, [&button] {
      if (!PressFocusedButton(*button.window())) button.click();
    });
  }
  ShowWhichButtonEnterPresses(button);
  QObject::connect(qApp, &QApplication::focusChanged, &button, [&button](QWidget*, QWidget* now) {
    // The signal comes for the whole application. Focus that goes to another window, or to none,
    // leaves the drawing as it is.
    if (now && now->window() == button.window()) ShowWhichButtonEnterPresses(button);
  });
}

void MakeCancelButton(QPushButton& button) {
  // A shortcut of the button itself serves only while the button is shown.
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &button);
  QObject::connect(shortcut, &QShortcut::activated, &button, &QPushButton::click);
}

bool PressFocusedButton(const QWidget& window) {
  QPushButton* focused = FocusedButton(window);
  if (focused) focused->click();
  return focused;
}

}  // namespace globetile
