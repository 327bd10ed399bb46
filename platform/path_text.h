#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace globetile {

// Paths as the system holds them (bytes on POSIX, which the conversion opens)
// and as the windows hold them (text). A name need not be valid UTF-8: each
// byte that UTF-8 cannot read becomes a lone surrogate, U+DC80 to U+DCFF, as
// Python's "surrogateescape" does. The toolkit draws it as the replacement
// character, and the text turns back into the very bytes it came from.
QString PathText(std::string_view nativePath);
std::string NativePath(const QString& pathText);

// The process's current directory, without the loss of the toolkit's own,
// which turns such bytes into replacement characters.
QString CurrentDirectoryText();

}  // namespace globetile
