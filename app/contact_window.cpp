/*
 * Shows the maker's details as captions and read-only text boxes. The constructor lists the boxes
 * in one table and hands each entry to AddTextBox, which makes a one-line or a several-line
 * control and, for the one-line kind, shrinks the font until the text fits. The CONTINUE button is
 * added last and discards the window through the flow.
 */
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/info_windows.h"
#include "app/maker_details.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/named_control.h"
#include "window_kit/twips_layout.h"

namespace globetile {

namespace {

enum class Lines { One, Several };

struct TextBox {
  const char* name;
  TwipsRect rect;
  double points;  // 0 leaves the toolkit's standard font
  QString text;
  // Entries that leave this out get a one-line box; only the postal address asks for several
  // lines.
  Lines lines = Lines::One;
};

QFont TextBoxFont(double points) { return points > 0 ? SansSerifFont(points) : QFont(); }

// Read-only rather than disabled, so that the details can still be selected
// and copied.
void AddTextBox(QWidget& window, const TextBox& box) {
  if (box.lines == Lines::Several) {
    auto* edit = NewControl<QPlainTextEdit>(&window, box.name, box.rect, box.text);
    edit->setReadOnly(true);
    // The text wraps at the width of the box, so a horizontal bar would only take height away from
    // it.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(TextBoxFont(box.points));
    return;
  }
  auto* edit = NewTextControl<QLineEdit>(&window, box.name, box.text, box.rect);
  edit->setReadOnly(true);
  // Setting a line edit's text leaves the cursor at the end, which would scroll the beginning of a
  // long text out of sight.
  edit->setCursorPosition(0);
  // The font has to be set before the shrinking below; set afterwards, it would undo the smaller
  // size.
  edit->setFont(TextBoxFont(box.points));
  ShrinkFontUntil(*edit, [edit, &box] { return FitsOnOneLine(*edit, box.text); });
}

}  // namespace

ContactWindow::ContactWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Contact) {
  setWindowTitle(QString::fromUtf8(maker::kName));
  PlaceOnScreenInTwips(3168, 1812, 6420, 6216);

  // Qt's tab order follows the order of creation, so each caption stands directly before its
  // value, although the control names do not run in that order.
  const TextBox boxes[] = {
      {"Text1", {1200, 480, 4092, 420}, 12, QStringLiteral("HOW TO GET IN TOUCH WE US")},
      {"Text2", {1200, 1440, 972, 288}, 0, QStringLiteral("snail mail")},
      {"Text3",
       {2640, 1440, 2772, 1092},
       9.6,
       QString::fromUtf8(maker::kPostalAddress),
       Lines::Several},
      {"Text4", {1200, 2760, 972, 288}, 0, QStringLiteral("e-mail")},
      {"Text5", {2640, 2760, 2652, 372}, 9.6, QString::fromUtf8(maker::kEmail)},
      {"Text6", {1200, 3360, 972, 288}, 0, QStringLiteral("telephone")},
      {"Text9", {2640, 3360, 2652, 372}, 9.6, QString::fromUtf8(maker::kTelephone)},
      {"Text7", {1200, 3960, 972, 288}, 0, QStringLiteral("Fax")},
      {"Text10", {2640, 3960, 2652, 372}, 9.6, QString::fromUtf8(maker::kFax)},
      {"Text8", {240, 4560, 2532, 420}, 12, QStringLiteral("and our WEB site at")},
      {"Text11", {1800, 5040, 3132, 420}, 12, QString::fromUtf8(maker::kWeb)},
  };
  for (const TextBox& box : boxes) AddTextBox(Client(), box);
  AddContinueButton(*this, Flow(), {2280, 5760, 2052, 372});
}

}  // namespace globetile
