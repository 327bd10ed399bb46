#include <QApplication>

#include "pass/conversion_settings.h"
#include "program_icon.h"
#include "window_flow.h"

int main(int argc, char* argv[]) {
  // Qt takes its own options from the command line; the program reads none.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("GlobeTile"));
  QApplication::setApplicationVersion(QStringLiteral(GLOBETILE_VERSION));
  QApplication::setWindowIcon(globetile::ProgramIcon());

  globetile::ConversionSettings settings;
  globetile::WindowFlow flow(settings);
  flow.OpenWindow(globetile::WindowId::Main);
  return QApplication::exec();
}
