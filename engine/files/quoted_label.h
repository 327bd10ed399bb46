#pragma once

#include <string>

namespace globetile {

// A label as it stands on a report line or in a message: as it is when it
// holds only printable characters, else in double quotes with C escapes, so
// that a newline in a path cannot split the one line per tile, nor a control
// sequence from a file reach the terminal.
std::string QuotedLabel(const std::string& label);

}  // namespace globetile
