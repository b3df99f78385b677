// The rules the original string and the XML file share: which design rows
// they read, which rows are left out, which lines of the document they walk
// and the entries of its sales concepts and discount.
//
// Namespace kvl::cfd.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/cfd/value_sources.h"
#include "tables/einvoice_design.h"

namespace kvl::cfd {

// The node whose design rows describe one line of the document.
inline constexpr std::string_view kLinesNode = "Conceptos";

// The design rows in the order of key: by order (PKID_CFD) every row, by
// position in the original string (AKCO) the rows with a position.
std::vector<KVL02500> DesignRows(const storage::KeyDesc& key);
// While it lives, this thread's DesignRows() read each key's rows once and
// answer again from them: a batch over many documents reads its design once.
// Nested, the outermost one keeps them.
class DesignReadOnce {
 public:
  DesignReadOnce();
  ~DesignReadOnce();
  DesignReadOnce(const DesignReadOnce&) = delete;
  DesignReadOnce& operator=(const DesignReadOnce&) = delete;

 private:
  std::map<const storage::KeyDesc*, std::vector<KVL02500>>* outer_;
  std::map<const storage::KeyDesc*, std::vector<KVL02500>> kept_;
};
// The rows of the lines' node, by position.
std::vector<KVL02500> LineRows();
bool IsLineRow(const KVL02500& row);

// An optional row whose value (trailing blanks removed) is empty or a zero
// ("0", or a decimal zero such as "0.00") gives nothing at all; any other row
// always enters, also when empty.
bool LeftOut(std::string_view use, std::string_view value);

// A row's value as the original string (mode 1) or the XML file (mode 0)
// writes it: normalised (normalize.h), a tax id keeping its letters.
std::string RowText(const KVL02500& row, std::string_view value, BYTE mode);

// The document's goods lines, leaving out those without quantity,
// description and freight; when none remains, its item lines.
std::vector<Line> DocumentLines();

// One entry after the lines: a sales concept of the document ("SER") or its
// discount ("DESC", its amount with a leading "-"). Amounts as two-decimal
// amounts.
struct ConceptEntry {
  std::string unit;
  std::string description;
  std::string amount;
};
// One entry per amount of a sales concept that exists, then the discount
// when the document has a discount amount and no discount percentage.
std::vector<ConceptEntry> ConceptEntries();

}  // namespace kvl::cfd
