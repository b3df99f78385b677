// The one normaliser of the texts that enter an electronic invoice's original
// string (mode 1, or any mode other than 0) and its XML file (mode 0).
//
// Blanks as the tax authority's original-string transform reads them: every
// run of blanks, tabs and line breaks becomes one blank, and none is left at
// either end. Then the accented Spanish letters Ñ ñ ä á ë é ï í ö ó ü ú Á É
// Í Ó Ú become plain letters. Mode 0 also writes &, the double quote, < and
// > as XML entities, every ampersand included (an "&amp;" typed is text), so
// that the attribute a parser reads is the text that mode 1 gives. Every
// other character stays as it is (Ä, à, ç, °, ¿, the apostrophe ...).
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

// A tax id as the string (mode 1) and the file (mode 0) carry it: blanks as
// above and, in mode 0, the entities; its letters stay (Ñ is part of a tax id).
std::string TaxIdCharacters(std::string_view taxId, BYTE mode);

}  // namespace kvl
