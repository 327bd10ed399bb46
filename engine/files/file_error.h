#pragma once

#include <string>
#include <string_view>

namespace globetile {

// "<what> <path>: <reason>", the form in which file errors reach the user.
std::string FileErrorText(std::string_view what, const std::string& path, std::string_view reason);

// The same with the system's text for errorNumber as the reason.
std::string FileErrorText(std::string_view what, const std::string& path, int errorNumber);

// True when `text`, made by FileErrorText, gives as its reason that no file
// descriptor was left, in the process (EMFILE) or in the system (ENFILE).
bool NamesDescriptorShortage(std::string_view text);

}  // namespace globetile
