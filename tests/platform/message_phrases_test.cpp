// A message's lines break between its phrases, not inside a short one.
#include "platform/message_phrases.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

namespace globetile::testing {
namespace {

// Spaces that may break a line, as '_' marks the ones that may not.
QString Marked(const QString& text) {
  QString marked = text;
  return marked.replace(QChar::Nbsp, u'_');
}

TEST(MessagePhrases, ShortPhrasesKeepTogetherAndLongOnesStillBreak) {
  const struct {
    QString text;
    QString marked;
  } cases[] = {
      {"Cannot write /a b/E120N45a.mif: No space left on device",
       "Cannot_write_/a_b/E120N45a.mif: No_space_left_on_device"},
      {"No space left on device", "No_space_left_on_device"},
      {"Cannot read /g10g.gz: the gzip stream is corrupt (incorrect data check); the 1 pair "
       "written from it before the damage showed replaced an earlier one, which is back",
       "Cannot_read_/g10g.gz: the gzip stream is corrupt (incorrect data check); the 1 pair "
       "written from it before the damage showed replaced an earlier one, which_is_back"},
      {"at 12:30,no space", "at_12:30,no_space"},
      {"ends with a colon:", "ends_with_a_colon:"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Marked(KeepPhrasesTogether(c.text)), c.marked) << c.text.toStdString();
  }
}

// Laid out as a message box lays out its text, in a line too narrow for the
// whole: the first line ends after the colon, not inside the system's text.
TEST(MessagePhrases, ALineTooShortForTheWholeBreaksAfterThePath) {
  const QString first = "Cannot write /tmp/out/E120N45a.mif: ";
  const QFont font;
  const QFontMetricsF metrics(font);
  QTextLayout layout(KeepPhrasesTogether(first + "No space left on device"), font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(metrics.horizontalAdvance(first + "No space"));
  layout.endLayout();
  EXPECT_EQ(line.textLength(), first.size());
}

}  // namespace
}  // namespace globetile::testing
