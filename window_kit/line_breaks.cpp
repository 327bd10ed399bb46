/*
 * Makes chosen words begin a line by widening the spaces before them, without changing a
 * character. SpacesBefore finds the runs, BreaksBefore gives each a word spacing of the line's
 * width, and BreakLinesBefore applies these formats to a text box's document.
 */
#include "window_kit/line_breaks.h"

#include <QTextCursor>
#include <QTextEdit>

namespace globetile {

namespace {

// The runs of spaces before each of `firstWords`, as start and length; a word
// not found after a space breaks nothing.
QList<QPair<int, int>> SpacesBefore(const QString& text, const QStringList& firstWords) {
  QList<QPair<int, int>> runs;
  qsizetype from = 0;
  for (const QString& word : firstWords) {
    const qsizetype start = text.indexOf(word, from);
    // A skipped word leaves `from` where it was, so the words after it are still searched from
    // there.
    if (start <= 0 || text.at(start - 1) != u' ') continue;
    qsizetype spaces = start;
    while (spaces > 0 && text.at(spaces - 1) == u' ') --spaces;
    // For "ab  cd" and the word "cd", start is 4 and spaces is 2, giving the run {2, 2}.
    runs.append({static_cast<int>(spaces), static_cast<int>(start - spaces)});
    from = start + word.size();
  }
  return runs;
}

QTextCharFormat WideSpaces(qreal lineWidth) {
  QTextCharFormat format;
  format.setFontWordSpacing(lineWidth);
  return format;
}

}  // namespace

QList<QTextLayout::FormatRange> BreaksBefore(const QString& text, const QStringList& firstWords,
                                             qreal lineWidth) {
  QList<QTextLayout::FormatRange> formats;
  for (const auto& [start, length] : SpacesBefore(text, firstWords)) {
    formats.append({start, length, WideSpaces(lineWidth)});
  }
  return formats;
}

void BreakLinesBefore(QTextEdit& textBox, const QStringList& firstWords) {
  QTextCursor cursor(textBox.document());
  const QString text = textBox.toPlainText();
  // Formatting moves no characters, so ranges found beforehand stay valid throughout the loop. The
  // box must already have its final width.
  for (const QTextLayout::FormatRange& range : BreaksBefore(text, firstWords, textBox.width())) {
    cursor.setPosition(range.start);
    cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(range.format);
  }
}

}  // namespace globetile
