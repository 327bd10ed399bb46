#include "window_kit/multi_line_text_box.h"

#include "window_kit/named_control.h"

namespace globetile {

namespace {

constexpr int kTextMargin = 1;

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
  // Tab goes on to the next control, as from any other box, and types nothing.
  textBox->setTabChangesFocus(true);
  textBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (border == TextBoxBorder::None) textBox->setFrameShape(QFrame::NoFrame);
  // The text boxes of the layouts kept their text close to the edge; the
  // toolkit's wider margin would leave a one-line box no room for its line.
  textBox->document()->setDocumentMargin(kTextMargin);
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

void ShowTextToItsEnd(QTextEdit& textBox, const QString& text) {
  textBox.setPlainText(text);
  QTextCursor cursor = textBox.textCursor();
  cursor.movePosition(QTextCursor::End);
  // Setting the cursor scrolls it into view.
  textBox.setTextCursor(cursor);
}

void DisableKeepingTextReadable(QTextEdit& textBox) {
  textBox.setEnabled(false);
  QPalette palette = textBox.palette();
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Active, QPalette::Text));
  textBox.setPalette(palette);
}

}  // namespace globetile
