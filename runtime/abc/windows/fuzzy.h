// FuzzyClass: how well a text matches a query, 0 to 100. Case does not
// count (unless asked) and words match anywhere inside the text, not only
// as whole words (unless asked).
//
// Namespace kvl.
#pragma once

#include <string_view>

#include "runtime/core/types.h"

namespace kvl {

namespace FuzzyOption {
inline constexpr int CaseSensitive = 1;
inline constexpr int WordOnly = 2;
}  // namespace FuzzyOption

class FuzzyClass {
 public:
  virtual ~FuzzyClass() = default;
  virtual void Init();
  virtual void Kill() {}
  void SetOption(int option, bool on);
  // 100 when every word of the query is in the text, a share of it for
  // some, 0 for none or a blank query.
  virtual BYTE Match(std::string_view text, std::string_view query) const;

 private:
  bool case_sensitive_ = false;
  bool word_only_ = false;
};

}  // namespace kvl
