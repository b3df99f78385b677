#include "common/cfd/normalize.h"

#include <utility>

#include "runtime/core/text.h"

namespace kvl {

namespace {

// The letters both modes replace, in the order of the tables.
constexpr std::pair<std::string_view, std::string_view> kLetters[] = {
    {"Ñ", "N"}, {"ñ", "n"}, {"ä", "a"}, {"á", "a"}, {"ë", "e"}, {"é", "e"}, {"ï", "i"}, {"í", "i"}, {"ö", "o"},
    {"ó", "o"}, {"ü", "u"}, {"ú", "u"}, {"Á", "A"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"},
};

// The characters mode 0 writes as entities.
constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
    {"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Runs of blanks, tabs and line breaks made one blank, none at either end.
std::string NormalizeSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (IsSpace(c)) {
      pending = !out.empty();
      continue;
    }
    if (pending) out += ' ';
    pending = false;
    out += c;
  }
  return out;
}

std::string Normalise(std::string_view text, BYTE mode, bool replaceLetters) {
  const std::string spaced = NormalizeSpace(text);
  const std::string_view in(spaced);
  std::string out;
  out.reserve(in.size() + in.size() / 4);
  // One pass gives what the tables give entry after entry: no replacement
  // writes a character that a later entry replaces.
  for (std::size_t i = 0; i < in.size();) {
    const std::size_t n = text::CharLen(in, i);
    const std::string_view c = in.substr(i, n);
    std::string_view by = c;
    if (replaceLetters)
      for (const auto& [from, to] : kLetters)
        if (c == from) by = to;
    if (mode == 0)
      for (const auto& [from, to] : kEntities)
        if (c == from) by = to;
    out += by;
    i += n;
  }
  return out;
}

}  // namespace

std::string ImprimeCaracteres(std::string_view text, BYTE mode) { return Normalise(text, mode, true); }

std::string TaxIdCharacters(std::string_view taxId, BYTE mode) { return Normalise(taxId, mode, false); }

}  // namespace kvl
