// Texts for files that other programs read or write in the single-byte
// Western European code page (Windows-1252).
//
// Namespace kvl::text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvl::text {

// s (UTF-8) in Windows-1252. False when a character has no byte there (or s
// is not UTF-8): bad is then that character's 0-based index and out is left
// as it was.
bool ToWindows1252(std::string_view s, std::string& out, std::size_t& bad);

// The character of a Windows-1252 byte (U+FFFD for the five bytes the code
// page leaves unassigned).
char32_t FromWindows1252(unsigned char byte);

// Bytes of a file as UTF-8: valid UTF-8 is kept, anything else is read as
// Windows-1252.
std::string FileTextAsUtf8(std::string_view bytes);

}  // namespace kvl::text
