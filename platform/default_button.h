#pragma once

#include <QPushButton>

namespace globetile {

// Makes `button` its window's default button: Enter anywhere in the window
// presses it, except on another button, which Enter presses instead.
void MakeDefaultButton(QPushButton& button);

}  // namespace globetile
