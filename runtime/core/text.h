// UTF-8 text helpers used across the runtime.
//
// A "character" is a code point. Malformed UTF-8 never fails: each byte that
// does not start a well-formed sequence counts as one character of its own and
// is passed through unchanged. Positions are 1-based, as in the application.
//
// Case mapping covers ASCII and the Latin-1 letters (á é í ó ú ü ñ and their
// capitals among them); ASCII-only text takes a fast path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvl::text {

// Length in bytes of the character that starts at byte i of s (1 for a bad
// byte; 0 when i is at or past the end).
std::size_t CharLen(std::string_view s, std::size_t i);

// Number of characters in s.
std::size_t CharCount(std::string_view s);

// Byte offset of the first byte of s that is not part of a well-formed UTF-8
// character (a stray continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, a character cut short), or is a NUL unless nulAllowed; npos
// when there is none (valid text to store).
std::size_t InvalidAt(std::string_view s, bool nulAllowed = false);

// Byte offset where the character with 0-based index n starts (s.size() when
// s has n characters or fewer).
std::size_t ByteOffset(std::string_view s, std::size_t n);

// The first n characters of s (all of s when it is shorter). Never splits a
// character.
std::string_view Truncate(std::string_view s, std::size_t n);

// Up to count characters starting at 1-based character position start.
// A start below 1 is taken as 1; a start past the end gives "".
std::string_view Sub(std::string_view s, std::size_t start, std::size_t count);

// s without its trailing spaces.
std::string_view Clip(std::string_view s);

// s without its leading spaces.
std::string_view TrimLeft(std::string_view s);

// Clip(s) and s without its leading and trailing spaces, as strings of their
// own (kept after the buffer s looks into changes).
std::string Clipped(std::string_view s);
std::string Trimmed(std::string_view s);

std::string Upper(std::string_view s);
std::string Lower(std::string_view s);

// Key for case-insensitive comparison: Upper(Clip(s)).
std::string Fold(std::string_view s);

// Three-way comparison (<0, 0, >0) ignoring trailing spaces; byte order, which
// for UTF-8 is code point order.
int CompareClipped(std::string_view a, std::string_view b);

// Three-way comparison of Fold(a) and Fold(b), without building either.
int CompareFolded(std::string_view a, std::string_view b);

// Text left-justified in width characters: leading spaces removed, spaces
// added at the end up to width (never cut).
std::string Left(std::string_view s, std::size_t width);

// Text right-justified in width characters: trailing spaces removed, spaces
// added in front up to width (never cut).
std::string Right(std::string_view s, std::size_t width);

// Text safe inside HTML or XML content and quoted attributes: & < > " '
// become entities.
std::string EscapeMarkup(std::string_view s);

}  // namespace kvl::text
