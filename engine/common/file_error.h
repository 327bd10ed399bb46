#pragma once

#include <string>
#include <string_view>

namespace globetile {

// "<what> <path>: <reason>", the form in which file errors reach the user.
std::string FileErrorText(std::string_view what, const std::string& path, std::string_view reason);

// The same with the system's text for errorNumber as the reason.
std::string FileErrorText(std::string_view what, const std::string& path, int errorNumber);

}  // namespace globetile
