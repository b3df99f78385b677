/*
 * Joins the design's values with "|" into the text to be sealed. OriginalString walks the rows
 * that have a position, takes most values from DesignValue and hands the document's lines to
 * LinePart. Both pass a value through LeftOut before RowText, so a row left out adds no separator
 * either.
 */
#include "common/cfd/original_string.h"

#include "common/cfd/document_lines.h"
#include "common/cfd/normalize.h"
#include "tables/einvoice_design.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

// Appends a field: the text so far and the value without trailing blanks.
void Field(std::string& s, std::string_view value) {
  s.resize(text::Clip(s).size());
  s += '|';
  s += text::Clip(value);
}

}  // namespace

std::string LinePart() {
  const std::vector<KVL02500> rows = LineRows();
  std::string part;
  const auto add = [&part](std::string_view value) {
    if (!part.empty()) part += '|';
    part += text::Clip(value);
  };
  for (const Line& line : DocumentLines()) {
    LineValues values(line);
    for (const KVL02500& row : rows) {
      const std::string value = values.Value(row.KVL02503.View(), row.KVL02506.View(), row.KVL02508.View());
      if (!LeftOut(row.KVL02508.View(), value)) add(RowText(row, value, 1));
    }
  }
  // These entries follow a fixed layout, not the design: quantity 1, so price and amount are
  // equal, as in "1|SER|FLETE|100.00|100.00".
  for (const ConceptEntry& e : ConceptEntries())
    add("1|" + e.unit + "|" + ImprimeCaracteres(e.description, 1) + "|" + e.amount + "|" + e.amount);
  return part;
}

std::string OriginalString() {
  const OpenTables open(SourceTables());
  std::string s = "|";
  std::string lines;
  for (const KVL02500& row : DesignRows(KVL02500::AKCO)) {
    if (IsLineRow(row)) {
      // LinePart has already covered every line row, so the later ones add nothing.
      if (!lines.empty()) continue;
      lines = LinePart();
      Field(s, lines);
      continue;
    }
    const std::string value = DesignValue(row.KVL02503.View(), row.KVL02506.View());
    if (!LeftOut(row.KVL02508.View(), value)) Field(s, RowText(row, value, 1));
  }
  // Fields A and B have made "||A|B" by now, which ends as "||A|B||".
  if (s != "||") s += "||";
  return s;
}

}  // namespace kvl::cfd
