// The one normaliser of the texts that enter an electronic invoice's original
// string (mode 1, or any mode other than 0) and its XML file (mode 0).
//
// It drops one leading blank and the trailing ones, collapses every run of
// blanks into one, and replaces the accented Spanish letters Ñ ñ ä á ë é ï í
// ö ó ü ú Á É Í Ó Ú by plain letters. Mode 0 also writes &, the double quote,
// < and > as XML entities; an ampersand that already begins "&amp;" stays.
// Every other character stays as it is (Ä, à, ç, °, ¿, the apostrophe ...).
// The document review calls the same function, so both sides of every
// comparison normalise alike. Texts are UTF-8; nothing is cut.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/types.h"

namespace kvl {

std::string ImprimeCaracteres(std::string_view text, BYTE mode);

}  // namespace kvl
