#include "runtime/abc/windows/fuzzy.h"

#include <string>
#include <vector>

#include "runtime/core/text.h"

namespace kvl {

namespace {

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  std::string w;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) words.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(std::move(w));
  return words;
}

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool Contains(const std::string& text, const std::string& word, bool wholeWord) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (!wholeWord) return true;
    const bool startOk = at == 0 || !IsWordChar(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool endOk = end >= text.size() || !IsWordChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

void FuzzyClass::Init() {
  case_sensitive_ = false;
  word_only_ = false;
}

void FuzzyClass::SetOption(int option, bool on) {
  if (option == FuzzyOption::CaseSensitive) case_sensitive_ = on;
  if (option == FuzzyOption::WordOnly) word_only_ = on;
}

BYTE FuzzyClass::Match(std::string_view text, std::string_view query) const {
  const std::string t = case_sensitive_ ? std::string(text) : text::Fold(text);
  const std::vector<std::string> words =
      Words(case_sensitive_ ? std::string(query) : text::Fold(query));
  if (words.empty()) return 0;
  std::size_t found = 0;
  for (const std::string& w : words)
    if (Contains(t, w, word_only_)) ++found;
  return static_cast<BYTE>(found * 100 / words.size());
}

}  // namespace kvl
