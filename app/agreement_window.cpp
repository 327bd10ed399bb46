#include <QLabel>
#include <vector>

#include "fixed_text_controls.h"
#include "info_windows.h"
#include "maker_details.h"
#include "twips_layout.h"

namespace globetile {

namespace {

// The MIT licence under which the program is released, as in LICENSE.
QString PermissionText() {
  return QStringLiteral("Copyright (c) 2026 ") + QString::fromUtf8(maker::kName) +
         QStringLiteral(
             "\n\nPermission is hereby granted, free of charge, to any person obtaining a copy of "
             "this software and associated documentation files (the \"Software\"), to deal in the "
             "Software without restriction, including without limitation the rights to use, copy, "
             "modify, merge, publish, distribute, sublicense, and/or sell copies of the Software, "
             "and to permit persons to whom the Software is furnished to do so, subject to the "
             "following conditions:");
}

QString NoticeText() {
  return QStringLiteral(
      "The above copyright notice and this permission notice shall be included in all copies or "
      "substantial portions of the Software.");
}

QString DisclaimerText() {
  return QStringLiteral(
      "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
      "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
      "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
      "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
      "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
      "DEALINGS IN THE SOFTWARE.");
}

constexpr int kParagraphLeft = 480;
constexpr int kParagraphWidth = 5532;
constexpr int kFirstParagraphTop = 120;
constexpr int kParagraphGap = 120;
constexpr TwipsRect kContinueRect{2520, 5640, 1812, 492};

// Sets the paragraphs one below the other, each as tall as its wrapped text;
// returns the pixel row below the last one.
int StackParagraphs(const std::vector<QLabel*>& paragraphs) {
  int top = TwipsToPixels(kFirstParagraphTop);
  for (QLabel* label : paragraphs) {
    label->setGeometry(label->x(), top, label->width(), label->heightForWidth(label->width()));
    top = label->geometry().bottom() + 1 + TwipsToPixels(kParagraphGap);
  }
  return top;
}

}  // namespace

AgreementWindow::AgreementWindow(WindowFlow& flow) : FlowWindow(flow, WindowId::Agreement) {
  setWindowTitle(QStringLiteral("standard agreement"));
  PlaceWindowInTwips(*this, 3180, 2148, 6420, 6216);

  const TwipsRect area{kParagraphLeft, kFirstParagraphTop, kParagraphWidth,
                       kContinueRect.top - kFirstParagraphTop};
  const QFont font = SansSerifFont(9.6);
  const std::vector<QLabel*> paragraphs = {
      &AddLabel(*this, "Label1", PermissionText(), area, font),
      &AddLabel(*this, "Label2", NoticeText(), area, font),
      &AddLabel(*this, "Label3", DisclaimerText(), area, font),
  };
  // All three share one size, the largest at which they fit above CONTINUE.
  ShrinkFontUntil(*paragraphs.front(), [&paragraphs] {
    for (QLabel* label : paragraphs) label->setFont(paragraphs.front()->font());
    return StackParagraphs(paragraphs) <= TwipsToPixels(kContinueRect.top);
  });
  AddContinueButton(*this, Flow(), kContinueRect);
}

}  // namespace globetile
