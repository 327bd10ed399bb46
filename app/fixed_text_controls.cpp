/*
 * Creates the labels, coloured rectangles and buttons of windows laid out in twips. Each Add
 * function makes its control a child of the given window, which owns and deletes it, so the
 * returned reference must not outlive that window. Place gives every control its object name and
 * its geometry.
 */
#include "fixed_text_controls.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "twips_layout.h"
#include "window_flow.h"

namespace globetile {

namespace {

void Place(QWidget& control, const char* name, const TwipsRect& rect) {
  control.setObjectName(QString::fromLatin1(name));
  PlaceInTwips(control, rect.left, rect.top, rect.width, rect.height);
}

}  // namespace

// Moving the corner out by the margin and adding it twice to the size keeps the centre: {840,
// 5520, 1692, 372} grown by 120 gives {720, 5400, 1932, 612}.
TwipsRect Grown(const TwipsRect& rect, int margin) {
  return {rect.left - margin, rect.top - margin, rect.width + 2 * margin, rect.height + 2 * margin};
}

QString Spaces(int count) { return QString(count, u' '); }

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

QLabel& AddLabel(QWidget& window, const char* name, const QString& text, const TwipsRect& rect,
                 const QFont& font, Qt::Alignment alignment) {
  auto* label = new QLabel(text, &window);
  Place(*label, name, rect);
  // Otherwise Qt would guess the format and could render text that looks like markup as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setFont(font);
  return *label;
}

QLabel& AddColouredRectangle(QWidget& window, const char* name, const TwipsRect& rect,
                             const QColor& colour) {
  auto* label = new QLabel(&window);
  Place(*label, name, rect);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
  // A label leaves its background unpainted by default, so the palette colour would not show
  // without this.
  label->setAutoFillBackground(true);
  return *label;
}

QPushButton& AddButton(QWidget& window, const char* name, const QString& caption,
                       const TwipsRect& rect, const QFont& font, std::function<void()> onClick) {
  auto* button = new QPushButton(caption, &window);
  Place(*button, name, rect);
  button->setFont(font);
  // The window is the context of the connection, so the handler is dropped with it and cannot run
  // on a destroyed window.
  QObject::connect(button, &QPushButton::clicked, &window, std::move(onClick));
  return *button;
}

QPushButton& AddContinueButton(FlowWindow& window, WindowFlow& flow, const TwipsRect& rect) {
  // The handler keeps the id rather than the window itself, as the flow discards windows by id.
  return AddButton(window, "Command1", QStringLiteral("CONTINUE"), rect, QFont(),
                   [&flow, id = window.Id()] { flow.DiscardWindow(id); });
}

}  // namespace globetile
