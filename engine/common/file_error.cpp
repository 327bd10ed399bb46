/*
 * Joins what failed, the path and the system's text for the error number into one message.
 */
#include "common/file_error.h"

#include <system_error>

namespace globetile {

std::string FileErrorText(std::string_view what, const std::string& path, int errorNumber) {
  std::string text(what);
  text += ' ';
  text += path;
  text += ": ";
  text += std::generic_category().message(errorNumber);
  return text;
}

}  // namespace globetile
