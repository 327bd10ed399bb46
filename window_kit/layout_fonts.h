#pragma once

#include <QFont>
#include <QString>

namespace globetile {

// The layouts were drawn for the faces of their time. Each is set in a free
// face with the same metrics, so that texts take the room they were laid out
// for and their runs of spaces break the lines where intended; where the free
// face is missing, the named face and then the style hint's stand in.

// A font of the named family, in its free face, at the given point size.
QFont DesignFont(const QString& family, double points, bool bold = false, bool italic = false);

// "MS Sans Serif" at the given size, the usual face of the layouts.
QFont SansSerifFont(double points, bool bold = false, bool italic = false);

// The toolkit's standard font, at its size, in the face that stands for the
// standard font the layouts were drawn with.
QFont StandardFont();

}  // namespace globetile
