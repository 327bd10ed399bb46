#pragma once

#include <QFont>
#include <QString>
#include <Qt>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace globetile {

class FlowWindow;
class WindowFlow;

// A control's rectangle in twips, from the top-left corner of the client area.
struct TwipsRect {
  int left;
  int top;
  int width;
  int height;
};

// The rectangle grown by the same margin on every side.
TwipsRect Grown(const TwipsRect& rect, int margin);

// A run of spaces; several of them push what follows onto a new line of a
// word-wrapped label.
QString Spaces(int count);

// The text enclosed in double quotation marks.
QString Quoted(const QString& text);

// A word-wrapped label of fixed plain text, its lines starting at the top.
// A default-constructed QFont leaves the toolkit's standard font.
QLabel& AddLabel(QWidget& window, const char* name, const QString& text, const TwipsRect& rect,
                 const QFont& font = QFont(), Qt::Alignment alignment = Qt::AlignLeft);

// A label without text, filled with one colour.
QLabel& AddColouredRectangle(QWidget& window, const char* name, const TwipsRect& rect,
                             const QColor& colour);

QPushButton& AddButton(QWidget& window, const char* name, const QString& caption,
                       const TwipsRect& rect, const QFont& font, std::function<void()> onClick);

// The CONTINUE button that closes an information window, and nothing else.
QPushButton& AddContinueButton(FlowWindow& window, WindowFlow& flow, const TwipsRect& rect);

}  // namespace globetile
