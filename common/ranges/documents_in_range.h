// A range of documents of one type and the documents in it, without a
// window: what printing, posting, sealing and summarising a range read.
//
// Namespace kvl::ranges.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/types.h"

#include "tables/documents.h"

namespace kvl {
struct KVL02800;
}

namespace kvl::ranges {

struct DocumentRange {
  std::string type;  // LOC:TDOCTO
  LONG folioFrom = 0, folioTo = 0;
  LONG dateFrom = 0, dateTo = 0;
};

// The folios of the documents of the range's type (case and trailing blanks
// ignored) from folioFrom on, up to folioTo, dated from dateFrom to dateTo
// (a last folio or date of 0: no upper bound), in key order; kept may leave
// out more. The scan runs through the thread's MDOC on the open documents'
// table and ends at the first document of another type or past folioTo.
std::vector<ULONG> DocumentFolios(const DocumentRange& range,
                                  const std::function<bool(const KVL02800&)>& kept = {});

// A document as a user is told of it: its type, then its fiscal series and
// folio ("FA A-12"; "FA 12" without a series). Reads its electronic-invoice
// data for the series; every record buffer is left as it was.
std::string DocumentLabel(std::string_view type, ULONG folio);

}  // namespace kvl::ranges
