/*
 * Creates labels, coloured rectangles and buttons at fixed places in a window, and lowers the font
 * of a text until it fits. NewControl and NewTextControl size the control first, because the
 * fitting compares the text with that size. Labels with text then pass through ShowWrapped,
 * buttons through FitsOnOneLine, and both end in the loop of ShrinkFontUntil.
 */
#include "window_kit/fixed_text_controls.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "platform/button_keys.h"
#include "window_kit/laid_out_label.h"
#include "window_kit/named_control.h"
#include "window_kit/twips_layout.h"
#include "window_kit/window_flow.h"

namespace globetile {

namespace {

// The room a control's frame takes from a line of its text, in pixels.
constexpr int kCaptionPadding = 8;
constexpr double kFontStep = 0.25;

}  // namespace

TwipsRect Grown(const TwipsRect& rect, int margin) {
  return {rect.left - margin, rect.top - margin, rect.width + 2 * margin, rect.height + 2 * margin};
}

void ShrinkFontUntil(QWidget& control, const std::function<bool()>& fits) {
  QFont font = control.font();
  // A step is taken only if it stays at or above the smallest size, so the loop ends even when the
  // text never fits: 6.5 goes to 6.25 and 6.0, and 5.75 is not tried.
  while (!fits() && font.pointSizeF() - kFontStep >= kSmallestFittedPoints) {
    font.setPointSizeF(font.pointSizeF() - kFontStep);
    // `fits` measures the control itself, so each size must be set on it before the next test.
    control.setFont(font);
  }
}

void FitWrappedLabel(QLabel& label) {
  // heightForWidth is virtual, so a LaidOutLabel answers from its own layout, closer lines
  // included.
  ShrinkFontUntil(label,
                  [&label] { return label.heightForWidth(label.width()) <= label.height(); });
}

bool FitsOnOneLine(const QWidget& control, const QString& text) {
  return control.fontMetrics().horizontalAdvance(text) + kCaptionPadding <= control.width();
}

QString Spaces(int count) { return QString(count, u' '); }

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

namespace {

QLabel& ShowWrapped(QLabel& label, const QString& text, const QFont& font,
                    Qt::Alignment alignment) {
  label.setText(text);
  label.setTextFormat(Qt::PlainText);
  label.setWordWrap(true);
  label.setAlignment(alignment | Qt::AlignTop);
  label.setFont(font);
  // Fitting comes last, since it measures the text, wrapping and font set above.
  FitWrappedLabel(label);
  return label;
}

}  // namespace

QLabel& AddLabel(QWidget& window, const char* name, const QString& text, const TwipsRect& rect,
                 const QFont& font, Qt::Alignment alignment) {
  return ShowWrapped(*NewControl<QLabel>(&window, name, rect), text, font, alignment);
}

QLabel& AddLaidOutLabel(QWidget& window, const char* name, const QString& text,
                        const TwipsRect& rect, const QStringList& firstWords) {
  return ShowWrapped(*NewControl<LaidOutLabel>(&window, name, rect, firstWords), text, QFont(),
                     Qt::AlignLeft);
}

QLabel& AddColouredRectangle(QWidget& window, const char* name, const TwipsRect& rect,
                             const QColor& colour) {
  auto* label = NewControl<QLabel>(&window, name, rect);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
  // Without this the label would not paint the palette's colour.
  label->setAutoFillBackground(true);
  return *label;
}

QPushButton& AddButton(QWidget& window, const char* name, const QString& caption,
                       const TwipsRect& rect, const QFont& font, std::function<void()> onClick) {
  auto* button = NewTextControl<QPushButton>(&window, name, caption, rect);
  button->setFont(font);
  ShrinkFontUntil(*button, [button] { return FitsOnOneLine(*button, button->text()); });
  QObject::connect(button, &QPushButton::clicked, &window, std::move(onClick));
  return *button;
}

QPushButton& AddContinueButton(FlowWindow& window, WindowFlow& flow, const TwipsRect& rect) {
  // DiscardWindow only schedules the deletion, so the button is still whole while its click is
  // handled. The flow is held by reference and must outlive the button.
  QPushButton& button = AddButton(window.Client(), "Command1", QStringLiteral("CONTINUE"), rect,
                                  QFont(), [&flow, id = window.Id()] { flow.DiscardWindow(id); });
  // The window's one button only closes it, as Esc closes a message.
  MakeCancelButton(button);
  return button;
}

}  // namespace globetile
