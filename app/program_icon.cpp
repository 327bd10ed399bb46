#include "app/program_icon.h"

// The resource lives in a static library, so nothing would pull it in unless
// it is initialised by name; Q_INIT_RESOURCE must stand outside any namespace.
static void InitialiseIconResource() { Q_INIT_RESOURCE(program_icon); }

namespace globetile {

QIcon ProgramIcon() {
  InitialiseIconResource();
  return QIcon(QStringLiteral(":/icons/globetile.png"));
}

}  // namespace globetile
