#pragma once

#include <string>
#include <string_view>

namespace globetile {

// "<what> <path>: <the system's text for errorNumber>", the form in which file
// errors reach the user.
std::string FileErrorText(std::string_view what, const std::string& path, int errorNumber);

}  // namespace globetile
