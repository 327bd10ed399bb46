#pragma once

namespace globetile {

// Makes the application's style show the keyboard focus at every moment, not
// only after a key has moved it, and draw the focus outline in the window
// text's colour, which stands out from the grounds of the controls and from
// the frames around them. The outline stays where the style puts it, inside
// the control, so nothing moves. Wraps the style in use; once is enough.
void ShowFocusAtEveryMoment();

}  // namespace globetile
