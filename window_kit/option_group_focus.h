#pragma once

#include <QWidget>

namespace globetile {

// Makes the option buttons of `box` one stop of the keyboard order, as on the
// platform the windows were drawn for: Tab and Shift+Tab land on the checked
// button and leave the box from there; the arrow keys move among its buttons.
// The buttons are `box`'s children, which exclude each other.
void MakeOptionGroupOneTabStop(QWidget& box);

}  // namespace globetile
