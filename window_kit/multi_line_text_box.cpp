#include "window_kit/multi_line_text_box.h"

#include "window_kit/named_control.h"

namespace globetile {

namespace {

// Measured from the text itself: the box's own layout is not done before the
// window is shown.
bool TextFits(const QTextEdit& textBox) {
  const int inset =
      2 * (textBox.frameWidth() + static_cast<int>(textBox.document()->documentMargin()));
  const QRect room(0, 0, textBox.width() - inset, textBox.height() - inset);
  const QRect needed =
      textBox.fontMetrics().boundingRect(room, Qt::TextWordWrap, textBox.toPlainText());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

}  // namespace

QTextEdit* AddMultiLineTextBox(QWidget* parent, const char* name, const QString& text,
                               const TwipsRect& rect, const QFont& font, TextBoxBorder border) {
  auto* textBox = NewControl<QTextEdit>(parent, name, rect);
  textBox->setAcceptRichText(false);
  textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (border == TextBoxBorder::None) textBox->setFrameShape(QFrame::NoFrame);
  textBox->setFont(font);
  textBox->setPlainText(text);
  ShrinkFontUntil(*textBox, [textBox] { return TextFits(*textBox); });
  return textBox;
}

void SelectAllText(QTextEdit& textBox) {
  QTextCursor cursor = textBox.textCursor();
  cursor.setPosition(0);
  cursor.setPosition(static_cast<int>(textBox.toPlainText().size()), QTextCursor::KeepAnchor);
  textBox.setTextCursor(cursor);
}

}  // namespace globetile
