/*
 * Scans a label once and returns it unchanged when nothing needs escaping, else builds a quoted
 * copy byte by byte; bytes from 0x80 up pass through as they are.
 */
#include "engine/files/quoted_label.h"

namespace globetile {

namespace {

bool NeedsQuotes(const std::string& label) {
  for (const char c : label) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') return true;
  }
  // An empty label is quoted too, so that it shows as a pair of quotes.
  return label.empty();
}

void AppendEscaped(std::string& quoted, char c) {
  switch (c) {
    case '\n':
      quoted += "\\n";
      return;
    case '\t':
      quoted += "\\t";
      return;
    case '\r':
      quoted += "\\r";
      return;
    case '"':
    case '\\':
      quoted += '\\';
      quoted += c;
      return;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7F) {
    constexpr char kDigits[] = "01234567";
    // Three octal digits whatever the value, so that a digit next in the label cannot join the
    // escape: 0x1B gives \033.
    quoted += '\\';
    quoted += kDigits[byte >> 6];
    quoted += kDigits[(byte >> 3) & 7];
    quoted += kDigits[byte & 7];
    return;
  }
  quoted += c;
}

}  // namespace

std::string QuotedLabel(const std::string& label) {
  if (!NeedsQuotes(label)) return label;
  std::string quoted = "\"";
  for (const char c : label) AppendEscaped(quoted, c);
  quoted += '"';
  return quoted;
}

}  // namespace globetile
