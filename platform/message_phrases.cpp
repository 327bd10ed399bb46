#include "platform/message_phrases.h"

namespace globetile {

namespace {

// Longer than the system's texts ("No space left on device"), shorter than
// a message box's line.
constexpr qsizetype kLongestPhrase = 40;

bool EndsPhrase(const QString& text, qsizetype index) {
  const QChar character = text.at(index);
  return (character == u':' || character == u';' || character == u',') && index + 1 < text.size() &&
         text.at(index + 1) == u' ';
}

void KeepTogether(QString& phrase) {
  if (phrase.size() <= kLongestPhrase) phrase.replace(u' ', QChar::Nbsp);
}

}  // namespace

QString KeepPhrasesTogether(const QString& text) {
  QString kept;
  QString phrase;
  for (qsizetype index = 0; index < text.size(); ++index) {
    phrase += text.at(index);
    if (!EndsPhrase(text, index)) continue;
    KeepTogether(phrase);
    // The space after the punctuation stays a place to break.
    kept += phrase + u' ';
    phrase.clear();
    ++index;
  }
  KeepTogether(phrase);
  return kept + phrase;
}

}  // namespace globetile
