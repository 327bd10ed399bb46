#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>

class QTextEdit;

namespace globetile {

// The layouts put runs of spaces where the next words were to start a new
// line, and lines full to their end, but where a line ends depends on the
// face: in today's faces the same runs fall short or reach too far. A text
// that relies on them names the words that begin its lines. The spaces before
// each of those words are drawn as wide as the line, so that the words start
// a new line whatever the face; hanging at the end of the line before, those
// spaces show nothing, and the text keeps every character it has.

// The formats that break `text` before each of `firstWords`, found in order,
// for lines `lineWidth` wide. Each of the words follows a space.
QList<QTextLayout::FormatRange> BreaksBefore(const QString& text, const QStringList& firstWords,
                                             qreal lineWidth);

// Breaks the lines of a text box before each of `firstWords`.
void BreakLinesBefore(QTextEdit& textBox, const QStringList& firstWords);

}  // namespace globetile
