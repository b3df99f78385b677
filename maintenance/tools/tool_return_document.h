// The return of a tool loan as a document kind: the loan's lines back and
// the tools written off or in service again, without a window.
//
// Namespace kvl::tools.
#pragma once

#include "maintenance/tools/tools.h"

namespace kvl::tools {

// The return of the loan in MPHER: the loan's return date only once every
// line is back and not before the latest of them; then, after the lines,
// each tool whose line is back with a reason is written off at the line's
// date with that reason, and a tool whose write-off a line had set, when
// the line lost its reason or date, is in service again. `loaded` holds the
// lines as the capture read them (tool id, return date, reason).
class ToolReturnDocument {
 public:
  ToolReturnDocument();
  const DocumentTables& Tables() const { return tables_; }
  std::vector<LoadedLine> loaded;

 private:
  DocumentTables tables_;
};

}  // namespace kvl::tools
