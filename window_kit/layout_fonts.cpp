#include "window_kit/layout_fonts.h"

#include <QApplication>

namespace globetile {

namespace {

constexpr auto kSansSerifFace = "MS Sans Serif";

struct FreeFace {
  const char* family;
  const char* freeFamily;
  QFont::StyleHint hint;
};

// Liberation's faces share the metrics of Arial and Times New Roman; Arial's
// are the nearest to the standard sans serif of the layouts' time.
constexpr FreeFace kFreeFaces[] = {
    {kSansSerifFace, "Liberation Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
};

// The free face first, then the named one, then whatever the hint finds.
void SetFaces(QFont& font, const QString& family) {
  for (const FreeFace& face : kFreeFaces) {
    if (family == QLatin1String(face.family)) {
      font.setFamilies({QString::fromLatin1(face.freeFamily), family});
      font.setStyleHint(face.hint);
      return;
    }
  }
  font.setFamilies({family});
}

}  // namespace

QFont DesignFont(const QString& family, double points, bool bold, bool italic) {
  QFont font;
  SetFaces(font, family);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont SansSerifFont(double points, bool bold, bool italic) {
  return DesignFont(QString::fromLatin1(kSansSerifFace), points, bold, italic);
}

QFont StandardFont() {
  QFont font = QApplication::font();
  SetFaces(font, QString::fromLatin1(kSansSerifFace));
  return font;
}

}  // namespace globetile
