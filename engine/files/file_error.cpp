/*
 * Builds the one-line text of a file error and, in NamesDescriptorShortage, recognises two reasons
 * from that text alone.
 */
#include "engine/files/file_error.h"

#include <cerrno>
#include <system_error>

namespace globetile {

std::string FileErrorText(std::string_view what, const std::string& path, std::string_view reason) {
  std::string text(what);
  text += ' ';
  text += path;
  text += ": ";
  text += reason;
  return text;
}

std::string FileErrorText(std::string_view what, const std::string& path, int errorNumber) {
  return FileErrorText(what, path, std::generic_category().message(errorNumber));
}

bool NamesDescriptorShortage(std::string_view text) {
  for (const int errorNumber : {EMFILE, ENFILE}) {
    // The colon and space belong to the match, so the system's text must directly follow a
    // separator.
    if (text.ends_with(": " + std::generic_category().message(errorNumber))) return true;
  }
  return false;
}

}  // namespace globetile
