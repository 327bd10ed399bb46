/*
 * Sends Enter to the push button that has the focus, if it is in the default button's window, and
 * otherwise to the default button. The button must be in its window before the call, which
 * attaches the shortcuts there.
 */
#include "platform/default_button.h"

#include <QApplication>
#include <QShortcut>

namespace globetile {

namespace {

void PressFocusedOrDefault(QPushButton& defaultButton) {
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  const bool inSameWindow = focused && focused->window() == defaultButton.window();
  (inSameWindow ? focused : &defaultButton)->click();
}

}  // namespace

void MakeDefaultButton(QPushButton& button) {
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), button.window());
    QObject::connect(shortcut, &QShortcut::activated, &button,
                     [&button] { PressFocusedOrDefault(button); });
  }
}

}  // namespace globetile
