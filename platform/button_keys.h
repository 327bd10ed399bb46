#pragma once

#include <QPushButton>

namespace globetile {

// The keys that press buttons, as on the platform the windows were drawn
// for: Enter presses the focused button, or the window's default button
// where the focus is on no button; Esc presses the window's cancel button.

// Makes `button` its window's default button, drawn as one: Enter anywhere in
// the window presses it, except on another button, which Enter presses
// instead and which is drawn as the default button while it has the focus.
void MakeDefaultButton(QPushButton& button);

// Makes `button` its window's cancel button: Esc anywhere in the window
// presses it while it is shown.
void MakeCancelButton(QPushButton& button);

// Presses the button that has the focus in `window`, if one has; whether one
// was pressed.
bool PressFocusedButton(const QWidget& window);

}  // namespace globetile
