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

// The characters mode 0 writes as entities; the ampersand comes first, so
// the entities the others write are not escaped again.
constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
    {"&", "&amp;"}, {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"},
};

// Blanks: one leading blank dropped, trailing ones cut, runs made one.
std::string Blanks(std::string_view text) {
  text = text::Clip(text);
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

}  // namespace

std::string ImprimeCaracteres(std::string_view text, BYTE mode) {
  const std::string blanks = Blanks(text);
  const std::string_view in(blanks);
  std::string out;
  out.reserve(in.size() + in.size() / 4);
  // One pass gives what the tables give entry after entry: no replacement
  // writes a character that a later entry replaces.
  for (std::size_t i = 0; i < in.size();) {
    const std::size_t n = text::CharLen(in, i);
    const std::string_view c = in.substr(i, n);
    std::string_view by = c;
    for (const auto& [from, to] : kLetters)
      if (c == from) by = to;
    if (mode == 0)
      for (const auto& [from, to] : kEntities)
        if (c == from) by = to;
    if (mode == 0 && c == "&" && in.substr(i, 5) == "&amp;") by = c;
    out += by;
    i += n;
  }
  return out;
}

}  // namespace kvl
