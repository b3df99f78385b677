// The configurable nouns in titles and captions.
#include "common/nouns/nouns.h"

#include <cstring>

#include "data/frame/globals.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

struct Mark {
  const char* word;  // the default noun, as written between the braces
  int noun;
  bool plural;
};
// The order of the entries does not matter, even though "Unidad" begins "Unidades": a mark matches
// only when its closing brace follows at once, so {Unidades} fails the shorter word at its "e".
constexpr Mark kMarks[] = {
    {"Unidades", 1, true},   {"Unidad", 1, false},   {"Remolques", 2, true}, {"Remolque", 2, false},
    {"Operadores", 3, true}, {"Operador", 3, false}, {"Socios", 4, true},    {"Socio", 4, false},
};

// Replaces each mark by what word() gives for it; other braces stay.
template <class F>
std::string Replace(std::string_view text, F word) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '{')
      for (const Mark& m : kMarks) {
        const std::size_t n = std::strlen(m.word);
        // The length is checked before the closing brace is read, so a text ending in "{Unidad" is
        // copied unchanged.
        if (text.substr(i + 1, n) == m.word && i + 1 + n < text.size() && text[i + 1 + n] == '}') {
          out += word(m);
          // Skips the word and both braces: 8 characters for {Unidad}.
          i += n + 2;
          replaced = true;
          break;
        }
      }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

std::string Noun(int n) {
  if (n < 1 || n > 4) return {};
  const std::string_view noun = text::Clip(GLO.NOMBRES[n].View());
  if (!noun.empty()) return std::string(noun);
  for (const Mark& m : kMarks)
    if (m.noun == n && !m.plural) return m.word;
  return {};
}

std::string WithNouns(std::string_view text) {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  // The plural is formed from the noun in use, never taken from the table, so a configured noun
  // gets its own plural.
  return Replace(text, [](const Mark& m) { return m.plural ? NounPlural(Noun(m.noun)) : Noun(m.noun); });
}

std::string WithDefaultNouns(std::string_view text) {
  if (text.find('{') == std::string_view::npos) return std::string(text);
  // GLO is not read here, so the result is the same whatever nouns are configured.
  return Replace(text, [](const Mark& m) { return std::string(m.word); });
}

}  // namespace kvl
