#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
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

// A text that would still overflow its control in the face and size its
// layout gives it is set smaller instead, down to this size, so that nothing
// is cut off or overlaps; every other text keeps the size it was given.
inline constexpr double kSmallestFittedPoints = 6.0;

// Makes `fits` hold by lowering the control's point size step by step; keeps
// the size it was given when the text already fits.
void ShrinkFontUntil(QWidget& control, const std::function<bool()>& fits);

// Sets a word-wrapped label smaller until all its lines fit its height.
void FitWrappedLabel(QLabel& label);

// Whether one line of `text` fits across the control in the control's font.
bool FitsOnOneLine(const QWidget& control, const QString& text);

// A word-wrapped label of fixed plain text, its lines starting at the top.
// A default-constructed QFont leaves the toolkit's standard font.
QLabel& AddLabel(QWidget& window, const char* name, const QString& text, const TwipsRect& rect,
                 const QFont& font = QFont(), Qt::Alignment alignment = Qt::AlignLeft);

// The same in the toolkit's standard font, aligned left, with each of
// `firstWords` beginning a line whatever the face (see laid_out_label.h).
QLabel& AddLaidOutLabel(QWidget& window, const char* name, const QString& text,
                        const TwipsRect& rect, const QStringList& firstWords);

// A label without text, filled with one colour.
QLabel& AddColouredRectangle(QWidget& window, const char* name, const TwipsRect& rect,
                             const QColor& colour);

// A button whose caption is set smaller where it is wider than the button.
QPushButton& AddButton(QWidget& window, const char* name, const QString& caption,
                       const TwipsRect& rect, const QFont& font, std::function<void()> onClick);

// The CONTINUE button that closes an information window, and nothing else;
// Esc presses it.
QPushButton& AddContinueButton(FlowWindow& window, WindowFlow& flow, const TwipsRect& rect);

}  // namespace globetile
