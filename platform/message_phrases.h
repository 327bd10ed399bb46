#pragma once

#include <QString>

namespace globetile {

// `text` with the spaces inside each of its short phrases made unbreakable,
// so that a message box breaks its lines between phrases ("Cannot write
// PATH: / No space left on device"), never inside one ("No / space left").
// A phrase ends at a colon, semicolon or comma followed by a space; one too
// long for a line of its own still breaks between its words.
QString KeepPhrasesTogether(const QString& text);

}  // namespace globetile
