#pragma once

#include <QIcon>

namespace globetile {

// Concentric rings, yellow, red, yellow and a red centre disc, each outlined in
// black on a transparent ground: 32 x 32 pixels in 16 colours. The icon of the
// main window and of the program itself.
QIcon ProgramIcon();

}  // namespace globetile
