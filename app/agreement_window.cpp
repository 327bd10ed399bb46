#include <QLabel>
#include <vector>

#include "app/info_windows.h"
#include "app/licence_text.h"
#include "app/maker_details.h"
#include "window_kit/fixed_text_controls.h"
#include "window_kit/layout_fonts.h"
#include "window_kit/twips_layout.h"

namespace globetile {

namespace {

// The licence under which the program is released, as LICENSE words it,
// with the maker as its holder.
QString PermissionText() {
  return QStringLiteral("Copyright (c) ") + QString::fromUtf8(licence::kYear) + QChar(' ') +
         QString::fromUtf8(maker::kName) + QStringLiteral("\n\n") +
         QString::fromUtf8(licence::kPermission);
}

QString NoticeText() { return QString::fromUtf8(licence::kNotice); }

QString DisclaimerText() { return QString::fromUtf8(licence::kDisclaimer); }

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
  PlaceOnScreenInTwips(3180, 2148, 6420, 6216);

  const TwipsRect area{kParagraphLeft, kFirstParagraphTop, kParagraphWidth,
                       kContinueRect.top - kFirstParagraphTop};
  const QFont font = SansSerifFont(9.6);
  const std::vector<QLabel*> paragraphs = {
      &AddLabel(Client(), "Label1", PermissionText(), area, font),
      &AddLabel(Client(), "Label2", NoticeText(), area, font),
      &AddLabel(Client(), "Label3", DisclaimerText(), area, font),
  };
  // All three share one size, the largest at which they fit above CONTINUE.
  ShrinkFontUntil(*paragraphs.front(), [&paragraphs] {
    for (QLabel* label : paragraphs) label->setFont(paragraphs.front()->font());
    return StackParagraphs(paragraphs) <= TwipsToPixels(kContinueRect.top);
  });
  AddContinueButton(*this, Flow(), kContinueRect);
}

}  // namespace globetile
