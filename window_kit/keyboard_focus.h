#pragma once

#include <QWidget>

namespace globetile {

// Hidden controls take no focus. Where the control that holds the window's
// focus is hidden, the focus leaves it for the next control shown in keyboard
// order, or for none when no control is shown; a window whose focus is on no
// control gives it to the first control shown in keyboard order. Called after
// a window shows or hides controls.
void KeepFocusOnShownControls(QWidget& window);

}  // namespace globetile
