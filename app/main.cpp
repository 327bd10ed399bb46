#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

#include "app/program_icon.h"
#include "app/window_factory.h"
#include "engine/files/file_size_limit.h"
#include "engine/pass/conversion_settings.h"
#include "platform/path_text.h"
#include "selection/path_choice.h"
#include "window_kit/window_flow.h"

namespace {

constexpr int kNoDisplay = 1;
constexpr int kUsageError = 2;

// Qt aborts when it finds no display, before --help could answer. Where a
// desktop would be X11 or Wayland and neither is there, the offscreen platform
// lets the command line be read; a run that wants windows then says why it
// cannot have them.
bool UseOffscreenForLackOfDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return false;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
#else
  return false;
#endif
}

int UsageError(const QString& problem) {
  std::fprintf(stderr, "globetile: %s\nTry 'globetile --help' for more information.\n",
               qPrintable(problem));
  return kUsageError;
}

struct CommandLineAnswer {
  std::optional<int> exitStatus;  // set when answering is all there is to do
  QString path;                   // the PATH given, if any
};

// Reads what QApplication left of the command line once it took Qt's own
// options (-platform, -style ...): --help, --version or a usage error are
// answered with their exit status; else the PATH, if one is given.
CommandLineAnswer AnswerCommandLine() {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Converts GLOBE elevation tiles into MapInfo .mif/.mid pairs in a chain of windows."));
  parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("PATH"),
      QStringLiteral("A tile, a GLOBE 1.0 file or one of its squares (g10g.gz/E006N45.AVG) to "
                     "start with as the choice of File selection."),
      QStringLiteral("[PATH]"));
  const QStringList arguments = QCoreApplication::arguments();
  if (!parser.parse(arguments)) return {UsageError(parser.errorText()), {}};
  const QStringList paths = parser.positionalArguments();
  if (paths.size() > 1) {
    return {UsageError(QStringLiteral("unexpected argument %1: one PATH at most").arg(paths.at(1))),
            {}};
  }
  if (parser.isSet(version)) {
    std::printf("globetile %s\n", GLOBETILE_VERSION);
    return {0, {}};
  }
  // --help and --help-all (Qt's own options too) print and exit with status 0.
  parser.process(arguments);
  return {std::nullopt, paths.value(0)};
}

}  // namespace

int main(int argc, char* argv[]) {
  // A tile too large for ulimit -f fails in the report window, as any file
  // error does, and the program goes on.
  globetile::FailWritesPastTheFileSizeLimit();
  const bool offscreen = UseOffscreenForLackOfDisplay();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("GlobeTile"));
  QApplication::setApplicationVersion(QStringLiteral(GLOBETILE_VERSION));
  const CommandLineAnswer answer = AnswerCommandLine();
  if (answer.exitStatus) return *answer.exitStatus;
  if (offscreen) {
    std::fprintf(stderr, "globetile: no display to open the windows on (DISPLAY is not set)\n");
    return kNoDisplay;
  }
  QApplication::setWindowIcon(globetile::ProgramIcon());

  globetile::ConversionSettings settings;
  globetile::WindowFlow flow(settings, globetile::CreateFlowWindow);
  if (!answer.path.isNull()) {
    // A PATH that chooses nothing says why; the program starts all the same.
    const std::string failure =
        globetile::RememberChoiceOfPath(globetile::NativePath(answer.path), settings);
    if (!failure.empty()) flow.Messages().Show(nullptr, globetile::PathText(failure));
  }
  flow.OpenWindow(globetile::WindowId::Main);
  return QApplication::exec();
}
