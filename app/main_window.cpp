/*
 * Lays out the startup window and connects its buttons. The constructor does all the work and
 * keeps no pointers, since nothing here changes a control later. Five of the buttons ask the flow
 * to open another window by its id, and the sixth ends the program.
 */
#include "app/main_window.h"

#include <QColor>
#include <QPushButton>

#include "app/maker_details.h"
#include "app/program_icon.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/twips_layout.h"

namespace globetile {

namespace {

// Each of the two bottom buttons stands in a blue frame this much larger.
constexpr int kFrameMargin = 120;
const QColor kFrameBlue(0, 0, 255);

}  // namespace

MainWindow::MainWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Main) {
  setWindowTitle(QStringLiteral("Conversion of GLOBE  Files to MapInfo"));
  setWindowIcon(ProgramIcon());
  PlaceOnScreenInTwips(3072, 1812, 6624, 6216);

  const QFont sentence = SansSerifFont(9.6);
  // Makes a click handler for one window id; nothing opens until the click. The handler copies
  // this and id, because it outlives both the call that made it and the constructor.
  const auto open = [this](WindowId id) { return [this, id] { Flow().OpenWindow(id); }; };

  // Read from the top, these eight controls form one sentence.
  AddLabel(Client(), "Label11", QStringLiteral("GlobeTile"), {2400, 120, 1692, 372},
           SansSerifFont(13.8), Qt::AlignHCenter);
  AddLabel(Client(), "Label5", QStringLiteral("reads files from the"), {2160, 480, 2172, 252},
           sentence, Qt::AlignHCenter);
  AddButton(Client(), "Command3", QStringLiteral("GLOBE CD-ROMs"), {2160, 720, 2172, 372}, sentence,
            open(WindowId::GlobeInfo));
  AddLabel(Client(), "Label1",
           QStringLiteral("(or parts ot them extracted to another drive/directory) "),
           {480, 1080, 5412, 492}, sentence, Qt::AlignHCenter);
  AddLabel(Client(), "Label7", QStringLiteral("and converts them into "), {960, 1560, 2292, 252},
           sentence);
  // The button is taller than the labels beside it and starts higher, so that all share one middle
  // line: 1440 + 492 / 2 and 1560 + 252 / 2 are both 1686.
  AddButton(Client(), "Command4", QStringLiteral(".MIF/.MID"), {3360, 1440, 1332, 492}, sentence,
            open(WindowId::MifInfo));
  AddLabel(Client(), "Label8", QStringLiteral("files"), {4800, 1560, 972, 252}, sentence);
  AddLabel(Client(), "Label6", QStringLiteral("ready for importation in MapInfo version 3+"),
           {960, 1920, 4332, 252}, sentence, Qt::AlignHCenter);

  AddButton(Client(), "Command6", QString::fromUtf8(maker::kName), {2640, 3360, 2412, 372},
            SansSerifFont(12), open(WindowId::Contact));
  AddButton(Client(), "Command5", QStringLiteral("standard agreement"), {1560, 4080, 3252, 372},
            QFont(), open(WindowId::Agreement));

  // The frames come first so that their buttons lie on top of them.
  const TwipsRect continueRect{840, 5520, 1692, 372};
  // Same top and size as continueRect, so the two frames match. Grown by the margin they span 720
  // to 2652 and 3840 to 5772, which leaves 1188 twips between them.
  const TwipsRect exitRect{3960, 5520, 1692, 372};
  AddColouredRectangle(Client(), "Label13", Grown(continueRect, kFrameMargin), kFrameBlue);
  // This CONTINUE opens the options and leaves the main window open, so it cannot be made with
  // AddContinueButton, which would discard the window.
  AddButton(Client(), "Command1", QStringLiteral("CONTINUE"), continueRect, QFont(),
            open(WindowId::Options));
  AddColouredRectangle(Client(), "Label14", Grown(exitRect, kFrameMargin), kFrameBlue);
  AddButton(Client(), "Command2", QStringLiteral("EXIT PROGRAM"), exitRect, QFont(),
            [this] { Flow().ExitProgram(); });
}

}  // namespace globetile
