/*
 * Converts paths between the system's bytes and the windows' text without losing a byte. PathText
 * takes one UTF-8 sequence at a time off the front with DecodeOne and escapes each byte that does
 * not decode. NativePath goes the other way, with AppendUtf8 for characters and a subtraction for
 * escaped bytes. The round trip needs both sides to agree on which units stand for bytes, so
 * DecodeOne's refusals and IsEscapedByte belong together.
 */
#include "platform/path_text.h"

#include <filesystem>

namespace globetile {

namespace {

constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of the well-formed UTF-8 sequence at the start of `bytes`
// and its length; a length of 0 when there is none.
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// `bytes` must not be empty, since the lead byte is read without a check. For C3 A9 the lead gives
// length 2 and the value 3, and the second byte makes it (3 << 6) | 0x29 = 0xE9.
Decoded DecodeOne(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The least code point that needs the sequence's length: C0 80 would decode to 0, below 0x80,
  // and is refused as overlong.
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (bytes.size() < length) return {};
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (byte(index) & 0x3F);
  }
  // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) return {};
  return {codePoint, length};
}

void AppendUtf8(std::string& bytes, char32_t codePoint) {
  const auto add = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
  if (codePoint < 0x80) {
    add(codePoint);
  } else if (codePoint < 0x800) {
    add(0xC0 | (codePoint >> 6));
    add(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    add(0xE0 | (codePoint >> 12));
    add(0x80 | ((codePoint >> 6) & 0x3F));
    add(0x80 | (codePoint & 0x3F));
  } else {
    add(0xF0 | (codePoint >> 18));
    add(0x80 | ((codePoint >> 12) & 0x3F));
    add(0x80 | ((codePoint >> 6) & 0x3F));
    add(0x80 | (codePoint & 0x3F));
  }
}

// The range starts at 0xDC80 because bytes below 0x80 always decode and are never escaped; without
// that bound 0xDC41 would turn into the letter A.
bool IsEscapedByte(char16_t unit) { return unit >= kEscapedByteBase + 0x80 && unit <= 0xDCFF; }

}  // namespace

QString PathText(std::string_view nativePath) {
  QString text;
  text.reserve(static_cast<qsizetype>(nativePath.size()));
  while (!nativePath.empty()) {
    const Decoded decoded = DecodeOne(nativePath);
    if (decoded.length == 0) {
      text += QChar(
          static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(nativePath.front())));
      // Only one byte is dropped, so decoding resumes at the very next one and a good character
      // after a bad byte survives.
      nativePath.remove_prefix(1);
      continue;
    }
    text += QString::fromUcs4(&decoded.codePoint, 1);
    nativePath.remove_prefix(decoded.length);
  }
  return text;
}

std::string NativePath(const QString& pathText) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(pathText.size()));
  for (qsizetype index = 0; index < pathText.size(); ++index) {
    const QChar unit = pathText.at(index);
    // Pairs are tested before escaped bytes, because the low half of a real character can look
    // like one: U+10080 is D800 DC80.
    if (unit.isHighSurrogate() && index + 1 < pathText.size() &&
        pathText.at(index + 1).isLowSurrogate()) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, pathText.at(++index)));
    } else if (IsEscapedByte(unit.unicode())) {
      bytes += static_cast<char>(unit.unicode() - kEscapedByteBase);
    } else {
      // A lone surrogate that no byte stands for has no UTF-8 of its own.
      AppendUtf8(bytes, unit.isSurrogate() ? kReplacementCharacter : unit.unicode());
    }
  }
  return bytes;
}

QString CurrentDirectoryText() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? QString() : PathText(current.native());
}

}  // namespace globetile
